// The import wizard's window over ExcelImport (whose steps, conversions and writes its own tests
// cover): one page at a time, the grids, the context menu of the preview, the sample and file
// buttons, and work that keeps the window responsive and stops when the wizard is cancelled.

#include "data/data_module.h"
#include "data/database.h"
#include "data/login_state.h"
#include "maintenance/excel_import.h"
#include "maintenance/excel_import_window.h"
#include "support/data_module_test.h"
#include "support/modal_driver.h"
#include "support/source_tree.h"
#include "support/typing.h"
#include "widgets/data_grid.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>

using Typing::child;

// Fixture for the wizard window on each engine, logged in as the superuser under the operator name
// the imported orders carry.
class ExcelImportWindowTest : public DataModuleTest {
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        // A skipped engine or a failed base setup leaves no data module to log in to.
        if (IsSkipped() || HasFatalFailure())
            return;
        data().login().operatorCode = LoginState::superuserCode();
        data().login().operatorName = QStringLiteral("系统管理员");
    }
    void open(const QString& table)
    {
        // A new window replaces any earlier one from the same test; its URL opener only records
        // the local path, so opening a sample starts no outside program.
        window = std::make_unique<ExcelImportWindow>(data(), table);
        window->setUrlOpener([this](const QUrl& url) {
            opened << url.toLocalFile();
            return true;
        });
        window->show();
        // Making the window active lets the simulated clicks and typing reach it.
        QApplication::setActiveWindow(window.get());
    }
    template <typename T> T* find(const char* name) { return child<T>(window.get(), name); }
    void click(const char* button) { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }
    // The titles of the pages that show: only the current step's.
    QStringList pages()
    {
        QStringList shown;
        auto* tabs = find<QTabWidget>("PageControl1");
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->isTabVisible(i))
                shown << tabs->tabText(i);
        }
        return shown;
    }
    QString csv(const QString& name, const QString& text)
    {
        const QString path = QDir(home.path()).filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        return path;
    }
    QString sample(const char* name) { return QDir(sourceTreePath("samples")).filePath(name); }
    qint64 count(const QString& table)
    {
        // Gives -1 when the query fails, so a failure never looks like an empty table.
        return db().scalar("SELECT count(*) FROM " + table).value_or(-1).toLongLong();
    }
    // Column titles in grid order, to compare with the captions each step should show.
    QStringList gridTitles(DataGrid* grid)
    {
        QStringList titles;
        for (const GridColumn& c : grid->columns())
            titles << c.title;
        return titles;
    }

    // Owned by the fixture, so the window lives until the next open() or the end of the test.
    std::unique_ptr<ExcelImportWindow> window;
    // Local paths the window asked to open, in order.
    QStringList opened;
};

// Each table gets a fresh window; the sample box shows the home path in native separators even
// before the file exists.
TEST_P(ExcelImportWindowTest, EachTableOffersItsSampleAndTheFileBoxTakesTheChosenWorkbook)
{
    for (const auto& [table, name] :
         {std::pair{"t_goods", "sample1.xls"}, std::pair{"t_client", "sample2.xls"}}) {
        SCOPED_TRACE(table);
        messenger.clear();
        opened.clear();
        open(table);
        EXPECT_EQ(window->objectName(), "TfrmExcelImport");
        EXPECT_EQ(window->windowTitle(), "Excel 数据导入");
        const QString path = QDir(home.path()).filePath(name);
        EXPECT_EQ(find<QLineEdit>("edtSample")->text(), QDir::toNativeSeparators(path));
        // Without the file, the click only reports the missing sample and opens nothing.
        click("btnOpenSample");
        EXPECT_EQ(messenger.texts(), QStringList{"例子Excel文件不存在，请检查！"});
        EXPECT_TRUE(opened.isEmpty());
        ASSERT_TRUE(QFile::copy(sample(name), path));
        click("btnOpenSample");
        EXPECT_EQ(opened, QStringList{path});
    }

    // The handler runs on the file dialog that the click below opens, checks its title and filter,
    // and picks the sample2.xls copied into the home in the loop.
    const auto files = whenModalOpens([&](QWidget* modal) {
        auto* files = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->windowTitle(), "请选择excel源文件");
        EXPECT_TRUE(files->nameFilters().join(";").contains("*.xls"));
        Typing::chooseFile(files, QDir(home.path()).filePath("sample2.xls"));
    });
    click("btnOpenFile");
    EXPECT_EQ(find<QLineEdit>("edtFile")->text(),
              QDir::toNativeSeparators(QDir(home.path()).filePath("sample2.xls")));
}

TEST_P(ExcelImportWindowTest, StepsShowOnePageAndTheImportClosesTheWizard)
{
    open("t_goods");
    EXPECT_EQ(pages(), QStringList{"数据准备"});
    EXPECT_FALSE(find<QPushButton>("btnBack")->isEnabled());
    EXPECT_EQ(find<QPushButton>("btnNext")->text(), "下一步");
    EXPECT_EQ(find<QPushButton>("btnCancel")->text(), "取  消");

    // No workbook: the wizard stays where it is.
    Typing::retype(find<QLineEdit>("edtFile"), QDir(home.path()).filePath("none.xls"));
    click("btnNext");
    EXPECT_EQ(messenger.texts(), QStringList{"请选择要导入的excel源文件！"});
    EXPECT_EQ(pages(), QStringList{"数据准备"});

    // Leading spaces in the file box do not stop the workbook from being found.
    Typing::retype(find<QLineEdit>("edtFile"), "  " + sample("sample1.xls"));
    click("btnNext");
    EXPECT_EQ(pages(), QStringList{"源文件"});
    EXPECT_TRUE(find<QPushButton>("btnBack")->isEnabled());
    auto* sheets = find<QComboBox>("cbbSheet");
    EXPECT_EQ(sheets->currentText(), "商品资料");
    auto* sheet = find<DataGrid>("DBGridEh1");
    EXPECT_EQ(sheet->model()->rowCount(), 4);
    EXPECT_EQ(gridTitles(sheet).mid(0, 3), QStringList({"商品编号", "商品名称", "商品类型"}));
    // The first column opens 75 wide, in the sheet grid as in the preview.
    EXPECT_EQ(sheet->gridColumn(0).width, 75);
    // The grid shows the same sheet data the import model holds.
    EXPECT_EQ(sheet->model()->index(0, 1).data().toString(), window->import().sheet().rows.at(0).at(1));

    click("btnNext");
    EXPECT_EQ(pages(), QStringList{"对应字段"});
    EXPECT_EQ(find<QPushButton>("btnNext")->text(), "完成");
    auto* mapping = find<DataGrid>("DBGridEh2");
    EXPECT_EQ(gridTitles(mapping), QStringList({"源字段名", "对应的Excel字段"}));
    ASSERT_EQ(mapping->model()->rowCount(), window->import().mapping().size());
    // The workbook columns offered for matching are exactly the sheet's columns.
    EXPECT_EQ(mapping->pickList("F_Field"), window->import().sheet().columns);
    // The caption is read-only; the workbook column is chosen or cleared in the grid.
    EXPECT_FALSE(mapping->model()->flags(mapping->model()->index(0, 0)) & Qt::ItemIsEditable);
    // Finding the F_name row by its field keeps the test independent of the mapping order.
    int nameRow = -1;
    for (int i = 0; i < window->import().mapping().size(); ++i) {
        if (window->import().mapping().at(i).field == "F_name")
            nameRow = i;
    }
    ASSERT_GE(nameRow, 0);
    // Clearing the cell clears the model's mapping at once, so the preview below shows F_name
    // empty.
    Typing::typeIntoCell(mapping, mapping->model()->index(nameRow, 1), "");
    EXPECT_EQ(window->import().mapping().at(nameRow).column, "");

    click("btnNext");
    EXPECT_EQ(pages(), QStringList{"结果预览"});
    auto* preview = find<DataGrid>("DBGridEh3");
    EXPECT_EQ(preview->model()->rowCount(), 4);
    EXPECT_EQ(gridTitles(preview).size(), window->import().mapping().size());
    EXPECT_EQ(preview->gridColumn(0).width, 75);
    const int name = preview->positionOf("F_name");
    ASSERT_GE(name, 0);
    EXPECT_EQ(preview->model()->index(0, name).data().toString(), "");

    // Back to the matching: the preset mapping again, and forward a new preview.
    click("btnBack");
    EXPECT_EQ(pages(), QStringList{"对应字段"});
    // Going back restored the preset F_name column, which the rebuilt preview then fills.
    EXPECT_NE(window->import().mapping().at(nameRow).column, "");
    click("btnNext");
    EXPECT_NE(preview->model()->index(0, name).data().toString(), "");

    // An edit the column cannot take is refused with a message.
    const int price = preview->positionOf("F_price1");
    ASSERT_GE(price, 0);
    messenger.clear();
    // 面议 is no number for F_price1: exactly one message and the edit is refused; 1888 is then
    // taken and is what 完成 writes.
    Typing::typeIntoCell(preview, preview->model()->index(1, price), "面议");
    EXPECT_EQ(messenger.texts().size(), 1);
    EXPECT_TRUE(messenger.lastText().endsWith("可以接受的值！")) << messenger.lastText().toStdString();
    Typing::typeIntoCell(preview, preview->model()->index(1, price), "1888");
    EXPECT_EQ(preview->model()->index(1, price).data().toString(), "1888");

    messenger.clear();
    // Writing closes the wizard as accepted; the edited price lands on the second row by F_ID.
    click("btnNext");
    EXPECT_EQ(messenger.texts(), QStringList{"导入非常成功，请检查资料表核对！"});
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(count("t_goods"), 4);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT F_price1 FROM t_goods ORDER BY F_ID LIMIT 1 OFFSET 1")->toDouble(),
                     1888);
}

// Walks to the preview of three goods and drives the two context-menu actions with trigger(), as
// choosing them from the menu would.
TEST_P(ExcelImportWindowTest, ThePreviewMenuSetsAndDeletesTheSelectedRows)
{
    const QString path = csv("goods.csv", "商品名称,品牌\n冰箱,海尔\n洗衣机,小天鹅\n空调,格力\n");
    open("t_goods");
    Typing::retype(find<QLineEdit>("edtFile"), path);
    click("btnNext");
    click("btnNext");
    click("btnNext");
    auto* preview = find<DataGrid>("DBGridEh3");
    auto* menu = find<QMenu>("pmPreview");
    QAction* bulk = child<QAction>(menu, "N1");
    QAction* remove = child<QAction>(menu, "N2");
    EXPECT_EQ(bulk->text(), "批量修改当前所选列");
    EXPECT_EQ(remove->text(), "删除当前指定所选行");
    const int brand = preview->positionOf("F_pinPai");
    ASSERT_GE(brand, 0);
    auto brands = [&] {
        QStringList list;
        for (int row = 0; row < preview->model()->rowCount(); ++row)
            list << preview->model()->index(row, brand).data().toString();
        return list;
    };

    // Nothing selected.
    preview->clearSelection();
    // With nothing selected, the bulk edit only shows its hint.
    bulk->trigger();
    EXPECT_EQ(messenger.texts(), QStringList{"请选中要更新的行，前面的固定行显示为箭头，\n表示选中行！"});

    // Two rows, the brand column current: the value typed goes into both.
    preview->setCurrentIndex(preview->model()->index(0, brand));
    preview->selectionModel()->select(preview->model()->index(2, brand),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_EQ(preview->selectedRows(), QList<int>({0, 2}));
    // The handler fills in 美的 and accepts the prompt that the trigger opens.
    const auto prompt = whenModalOpens([](QWidget* modal) {
        auto* prompt = qobject_cast<QInputDialog*>(modal);
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->windowTitle(), "批量修改当前列");
        EXPECT_EQ(prompt->labelText(), "请输入要填写的字段值：");
        prompt->setTextValue("美的");
        prompt->accept();
    });
    bulk->trigger();
    EXPECT_EQ(brands(), QStringList({"美的", "小天鹅", "美的"}));

    // Deleting the selected rows asks first.
    messenger.clear();
    messenger.answer(Messenger::No);
    // Answered No, all three rows stay; answered Yes, rows 0 and 2 go, leaving 小天鹅.
    remove->trigger();
    EXPECT_EQ(messenger.texts(), QStringList{"真的要删除当前选中的多行数据吗？"});
    EXPECT_EQ(preview->model()->rowCount(), 3);
    messenger.answer(Messenger::Yes);
    remove->trigger();
    EXPECT_EQ(brands(), QStringList{"小天鹅"});

    // The current row alone.
    messenger.clear();
    messenger.answer(Messenger::Yes);
    // Here only the current row is taken, with the single-row question.
    preview->setCurrentIndex(preview->model()->index(0, brand));
    remove->trigger();
    EXPECT_EQ(messenger.texts(), QStringList{"真的要删除当前行吗？"});
    EXPECT_EQ(preview->model()->rowCount(), 0);

    // Nothing left: 完成 writes nothing and says it went well.
    messenger.clear();
    // An empty preview writes nothing, yet still reports success.
    click("btnNext");
    EXPECT_EQ(messenger.texts(), QStringList{"导入非常成功，请检查资料表核对！"});
    EXPECT_EQ(count("t_goods"), 0);
}

// Building the preview of a large workbook keeps the window responsive: its progress shows, and
// "取  消" pressed meanwhile stops the work and closes the wizard with nothing written.
TEST_P(ExcelImportWindowTest, CancellingDuringLongWorkStopsItAndWritesNothing)
{
    // 50000 rows make building the preview take long enough for a zero-delay timer to fire while
    // it runs.
    QString text = "商品名称,预售单价,库存数量\n";
    for (int i = 0; i < 50000; ++i)
        text += QStringLiteral("商品%1,%2,1\n").arg(i).arg(i % 900 + 100);
    const QString path = csv("large.csv", text);
    open("t_goods");
    Typing::retype(find<QLineEdit>("edtFile"), path);
    click("btnNext");
    EXPECT_EQ(find<DataGrid>("DBGridEh1")->model()->rowCount(), 50000);
    click("btnNext");

    bool progressShown = false;
    bool stepButtonsWaited = false;
    // The timer fires once the event loop runs during the preview build; it records that progress
    // shows and both step buttons are disabled, then presses cancel.
    QTimer::singleShot(0, window.get(), [&] {
        progressShown = find<QProgressBar>("ProgressBar1")->isVisible();
        stepButtonsWaited =
            !find<QPushButton>("btnNext")->isEnabled() && !find<QPushButton>("btnBack")->isEnabled();
        click("btnCancel");
    });
    // This click returns once the cancel has stopped the work: the window is hidden and rejected,
    // the progress bar is hidden again, and no goods are written.
    click("btnNext");
    EXPECT_TRUE(progressShown);
    EXPECT_TRUE(stepButtonsWaited);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Rejected);
    EXPECT_FALSE(find<QProgressBar>("ProgressBar1")->isVisible());
    EXPECT_EQ(count("t_goods"), 0);
}

INSTANTIATE_ENGINES(ExcelImportWindowTest);
