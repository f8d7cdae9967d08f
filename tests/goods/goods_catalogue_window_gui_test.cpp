/*
 * Drives the goods catalogue window through its real widgets, which are found by object name, with
 * one test per behaviour for each engine. The fixture opens the window on the test data and
 * connects a recording report viewer, so printing and design only count calls. Helpers re-read the
 * listed codes, click tree nodes, select grid rows and press keys on the grid. Dialogs that the
 * window opens modally are handled by callbacks registered with whenModalOpens before the key or
 * action that opens them. Questions are answered through the scripted messenger.
 */
#include "goods/goods_window_test.h"

#include "goods/goods_catalogue_window.h"
#include "goods/goods_editor.h"
#include "goods/stock_booking_dialog.h"
#include "support/modal_driver.h"
#include "support/recording_viewer.h"
#include "support/source_tree.h"
#include "widgets/data_grid.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

using Typing::child;

class GoodsCatalogueWindowTest : public GoodsWindowTest {
protected:
    void SetUp() override
    {
        // The catalogue's template is read from the delivered ones, as a new home has none.
        deliveredFolder = QFileInfo(deliveredTemplatesDir()).absolutePath();
        // Runs after deliveredFolder is assigned, so the base set-up runs with the delivered
        // templates folder already set.
        GoodsWindowTest::SetUp();
    }

    void TearDown() override
    {
        // The window is built on data(), so it is destroyed before the base tear-down.
        window.reset();
        GoodsWindowTest::TearDown();
    }

    void open()
    {
        window = std::make_unique<GoodsCatalogueWindow>(data());
        // The recording viewer is connected before start(), so the print and design tests count
        // previews and designs instead of opening a report.
        window->setReportViewer(viewer);
        window->start();
        window->show();
        window->activateWindow();
        // Waits until the window is active, so the key clicks sent to the grid reach it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // The usual shelf: two fridges (one a sub-type), a look-alike type, a withdrawn article.
    void addShelf()
    {
        // Stock levels follow the code; 000004 has a zero stock and the trailing true makes it
        // withdrawn, so it is only listed while cbUseFlag is ticked.
        addArticle({"000001", "冰箱", "\\\\冰箱", "海尔", 3});
        addArticle({"000002", "双门冰箱", "\\\\冰箱\\双门", "小海尔", 1});
        addArticle({"000003", "冷柜", "\\\\冰箱柜", "格力", 2});
        addArticle({"000004", "旧冰箱", "\\\\冰箱", "海尔电器", 0, true});
    }

    template <typename T> T* find(const QString& name) { return child<T>(window.get(), name); }
    DataGrid* grid() { return find<DataGrid>("DBGridEh1"); }
    QStringList listed()
    {
        RecordSet& goods = window->goods();
        // Fetches every row first, so rowCount covers the whole result and not only the rows
        // loaded so far.
        goods.fetchAll();
        QStringList codes;
        for (int row = 0; row < goods.rowCount(); ++row)
            codes << goods.value(row, "F_code").toString();
        return codes;
    }
    QString countPanel() { return find<QLabel>("pnlCount")->text(); }
    void press(Qt::Key key) { QTest::keyClick(grid(), key); }
    void chooseNode(const QString& name)
    {
        auto* tree = find<QTreeWidget>("tvType");
        // Matches exact text at any depth. The assertion requires a single match, so a name found
        // twice stops the test instead of clicking the wrong node.
        const auto items = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        // A double-click folds a node: show the one to click first.
        tree->scrollToItem(items.first());
        const QPoint at = tree->visualItemRect(items.first()).center();
        // The single click only makes the node current, as the next test shows. The double-click
        // that follows is what lists the node's articles.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    }
    void selectRows(const QList<int>& rows)
    {
        // Clears the selection first, so an empty list leaves no row selected; each row index
        // selects the whole row.
        QItemSelectionModel* selection = grid()->selectionModel();
        selection->clearSelection();
        for (int row : rows)
            selection->select(grid()->model()->index(row, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QAction* menuAction(const QString& name)
    {
        QAction* action = window->findChild<QAction*>(name);
        // Reports a missing action by name instead of failing with no context.
        EXPECT_NE(action, nullptr) << name.toStdString();
        return action;
    }

    RecordingViewer viewer;
    std::unique_ptr<GoodsCatalogueWindow> window;
};

// On opening, the root node is current, no search field is chosen and only the three articles in
// use are listed.
TEST_P(GoodsCatalogueWindowTest, OpeningListsEveryArticleInUseUnderTheRoot)
{
    addShelf();
    open();
    EXPECT_EQ(window->windowTitle(), "商品资料管理");
    EXPECT_EQ(find<QLabel>("lblHeading")->text(), "商品资料日常管理");
    EXPECT_EQ(find<QTreeWidget>("tvType")->currentItem()->text(0), "商品类型");
    EXPECT_EQ(find<QComboBox>("ComboBox1")->currentIndex(), -1);
    EXPECT_EQ(listed(), QStringList({"000001", "000002", "000003"}));
    EXPECT_EQ(countPanel(), "记录数：3");
    EXPECT_TRUE(find<QLabel>("pnlCompany")->text().endsWith("  "));
}

// Ticking the checkbox adds the withdrawn 000004, which sorts last as row 3. Its name cell is
// drawn red, while an article in use is not.
TEST_P(GoodsCatalogueWindowTest, WithdrawnArticlesAreHiddenUntilTickedThenRed)
{
    addShelf();
    open();
    find<QCheckBox>("cbUseFlag")->setChecked(true);
    EXPECT_EQ(listed(), QStringList({"000001", "000002", "000003", "000004"}));
    EXPECT_EQ(countPanel(), "记录数：4");
    const QColor withdrawn = grid()->model()->index(3, 1).data(Qt::ForegroundRole).value<QColor>();
    const QVariant inUse = grid()->model()->index(0, 1).data(Qt::ForegroundRole);
    EXPECT_EQ(withdrawn, QColor(Qt::red));
    EXPECT_NE(inUse.value<QColor>(), QColor(Qt::red));
}

// The type path "\\\\冰箱柜" begins with the characters of "\\\\冰箱", so plain prefix matching would
// wrongly list 000003 under 冰箱. The cases check that a node lists only itself and its real
// sub-types.
TEST_P(GoodsCatalogueWindowTest, ATypeNodeListsItselfAndItsSubTypesButNotALookAlikeSibling)
{
    addShelf();
    open();
    const struct {
        const char* node;
        QStringList codes;
    } cases[] = {
        {"冰箱", {"000001", "000002"}},
        {"双门", {"000002"}},
        {"冰箱柜", {"000003"}},
        {"商品类型", {"000001", "000002", "000003"}},
    };
    // Choosing a node alone lists nothing new.
    auto* tree = find<QTreeWidget>("tvType");
    const QRect fridges =
        tree->visualItemRect(tree->findItems("冰箱", Qt::MatchExactly | Qt::MatchRecursive).value(0));
    // A single click on 冰箱 leaves all three articles listed.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, fridges.center());
    EXPECT_EQ(listed().size(), 3);
    for (const auto& c : cases) {
        chooseNode(QString::fromUtf8(c.node));
        EXPECT_EQ(listed(), c.codes) << c.node;
    }
}

TEST_P(GoodsCatalogueWindowTest, TheBrandSearchChoosesFromTheBrandListByPrefix)
{
    addShelf();
    open();
    find<QCheckBox>("cbUseFlag")->setChecked(true);
    auto* types = find<QComboBox>("ComboBox1");
    auto* text = find<QLineEdit>("Edit1");
    auto* brands = find<QComboBox>("cbbPinPai");
    // Text typed before a field is chosen is cleared when the field changes.
    Typing::typeText(text, "冰箱");
    types->setCurrentText("名称");
    EXPECT_TRUE(text->text().isEmpty());
    Typing::typeText(text, "冰箱");
    // The name search for 冰箱 matches 000001, 000002 and the withdrawn 000004, which shows because
    // the checkbox is ticked. It does not match 冷柜.
    EXPECT_EQ(listed(), QStringList({"000001", "000002", "000004"}));

    types->setCurrentText("品牌");
    EXPECT_FALSE(text->isVisible());
    EXPECT_TRUE(brands->isVisible());
    EXPECT_EQ(brands->currentIndex(), -1);
    // Switching to the brand field hides the text box, shows the brand list with nothing chosen,
    // and drops the name filter.
    EXPECT_EQ(listed().size(), 4) << "switching the type empties the search";
    brands->setCurrentText("海尔");
    // 海尔 matches 海尔 and 海尔电器 but not 小海尔, because the brand must begin with the chosen text.
    EXPECT_EQ(listed(), QStringList({"000001", "000004"}));

    types->setCurrentText("规格");
    EXPECT_TRUE(text->isVisible());
    EXPECT_FALSE(brands->isVisible());
}

TEST_P(GoodsCatalogueWindowTest, TypedSearchTextIsBoundAndKeepsItsWildcards)
{
    addShelf();
    open();
    find<QComboBox>("ComboBox1")->setCurrentText("名称");
    const struct {
        const char* typed;
        QStringList codes;
    } cases[] = {
        {"冰'箱", {}},
        {"双%箱", {"000002"}},
        {"_门", {"000002"}},
        {"冷_", {"000003"}},
    };
    for (const auto& c : cases) {
        Typing::retype(find<QLineEdit>("Edit1"), QString::fromUtf8(c.typed));
        EXPECT_EQ(listed(), c.codes) << c.typed;
    }
    EXPECT_TRUE(messenger.texts().isEmpty());
}

TEST_P(GoodsCatalogueWindowTest, CommandsOnAnEmptyListAreRefused)
{
    // Nothing is added, so the list is empty.
    open();
    const struct {
        Qt::Key key;
        const char* message;
    } cases[] = {
        {Qt::Key_F3, "此表为空，没有记录需要修改！"},
        {Qt::Key_F5, "商品列表为空，请选择进货的商品！"},
    };
    for (const auto& c : cases) {
        messenger.clear();
        press(c.key);
        // F3 and F5 each give exactly one Error message on an empty list. F4 and the print button
        // below do nothing at all: no message and no preview.
        ASSERT_EQ(messenger.count(), 1);
        EXPECT_EQ(messenger.lastText(), QString::fromUtf8(c.message));
        EXPECT_EQ(messenger.messages().last().kind, Messenger::Error);
    }
    messenger.clear();
    press(Qt::Key_F4);
    QTest::mouseClick(find<QToolButton>("tbPrint"), Qt::LeftButton);
    EXPECT_TRUE(messenger.texts().isEmpty());
    EXPECT_EQ(viewer.previews, 0);
}

TEST_P(GoodsCatalogueWindowTest, FunctionKeysActOnlyWhileTheirButtonIsEnabled)
{
    open();
    // With its button disabled, F3 does not even give the empty-list error that the previous test
    // expects.
    find<QToolButton>("tbEdit")->setEnabled(false);
    press(Qt::Key_F3);
    EXPECT_TRUE(messenger.texts().isEmpty());
}

TEST_P(GoodsCatalogueWindowTest, F2AddsAnArticleAndTheListStandsOnIt)
{
    addShelf();
    open();
    // The returned handler must stay alive until F2 has opened the modal editor. The editor
    // proposes 000005 because the greatest stored code is 000004, even though that article is
    // withdrawn and hidden.
    const auto adding = whenModalOpens([](QWidget* modal) {
        auto* editor = qobject_cast<GoodsEditor*>(modal);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->findChild<QLineEdit*>("edtCode")->text(), "000005");
        Typing::retype(editor->findChild<QLineEdit*>("edtName"), "空调");
        QTest::mouseClick(editor->findChild<QPushButton*>("Button1"), Qt::LeftButton);
    });
    press(Qt::Key_F2);
    // The new article is listed and becomes the current row, and the count goes from 3 to 4.
    EXPECT_EQ(listed(), QStringList({"000001", "000002", "000003", "000005"}));
    EXPECT_EQ(window->goods().current("F_code").toString(), "000005");
    EXPECT_EQ(countPanel(), "记录数：4");
}

TEST_P(GoodsCatalogueWindowTest, F3ChangesTheCurrentArticle)
{
    addShelf();
    open();
    // Row 1 is 000002, so the editor opened by F3 must load that article.
    window->goods().setCurrentRow(1);
    const auto editing = whenModalOpens([](QWidget* modal) {
        auto* editor = qobject_cast<GoodsEditor*>(modal);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->findChild<QLineEdit*>("edtCode")->text(), "000002");
        Typing::retype(editor->findChild<QLineEdit*>("edtName"), "对开门冰箱");
        QTest::mouseClick(editor->findChild<QPushButton*>("Button1"), Qt::LeftButton);
    });
    press(Qt::Key_F3);
    EXPECT_EQ(window->goods().current("F_name").toString(), "对开门冰箱");
    EXPECT_EQ(window->goods().current("F_code").toString(), "000002");
}

TEST_P(GoodsCatalogueWindowTest, DeletingAsksByNameAndRemovesOnlyOnYes)
{
    addShelf();
    open();
    window->goods().setCurrentRow(1);
    // After a No answer, the question names the current article and the list keeps all three rows.
    messenger.answer(Messenger::No);
    press(Qt::Key_F4);
    EXPECT_EQ(messenger.lastText(), "真的要删除当前商品\"双门冰箱\"？");
    EXPECT_EQ(listed().size(), 3);

    messenger.answer(Messenger::Yes);
    press(Qt::Key_F4);
    EXPECT_EQ(listed(), QStringList({"000001", "000003"}));
    EXPECT_EQ(countPanel(), "记录数：2");
    // After the delete, the current row moves on to the next article, 000003.
    EXPECT_EQ(window->goods().current("F_code").toString(), "000003");
}

TEST_P(GoodsCatalogueWindowTest, ChangingTheTypeNeedsSelectedRows)
{
    addShelf();
    open();
    const auto naming = [](QWidget* modal) {
        Typing::retype(modal->findChild<QLineEdit*>("edtName"), "\\\\冰箱柜");
        modal->findChild<QPushButton*>("btnOK")->click();
    };

    // The scopes below end each modal handler before the next trigger, so a handler answers only
    // the dialog opened inside its scope.
    selectRows({});
    messenger.answer(Messenger::Yes);
    {
        const auto dialog = whenModalOpens(naming);
        // A Yes to the question opens the name dialog. With no rows selected, the answer still
        // ends in an Info message and the stored type stays the same.
        menuAction("N5")->trigger();
    }
    EXPECT_EQ(messenger.lastText(), "请选择需要更改商品类型的商品资料！");
    EXPECT_EQ(messenger.messages().last().kind, Messenger::Info);
    EXPECT_EQ(stored("F_type", "000001").toString(), "\\\\冰箱");

    selectRows({0, 1});
    messenger.answer(Messenger::Yes);
    {
        const auto dialog = whenModalOpens(naming);
        menuAction("N5")->trigger();
    }
    // The two selected rows take the new type. 000003 already had this type and is checked as
    // well.
    EXPECT_EQ(stored("F_type", "000001").toString(), "\\\\冰箱柜");
    EXPECT_EQ(stored("F_type", "000002").toString(), "\\\\冰箱柜");
    EXPECT_EQ(stored("F_type", "000003").toString(), "\\\\冰箱柜");
    // The grid's cached row shows the new type without a reload.
    EXPECT_EQ(window->goods().value(1, "F_type").toString(), "\\\\冰箱柜");

    // No at the question: nothing is asked further.
    messenger.clear();
    messenger.answer(Messenger::No);
    // No handler is registered here, so the No answer must stop the command before the name dialog
    // opens.
    menuAction("N5")->trigger();
    EXPECT_EQ(messenger.texts(), QStringList{"真的要改变当前所选商品的类型吗？"});
}

TEST_P(GoodsCatalogueWindowTest, F5BooksStockAndTheRowShowsTheNewStock)
{
    addShelf();
    open();
    // The booking dialog opens on the current row, 000001, which has a stock of 3; booking 5 more
    // must give 8.
    const auto booking = whenModalOpens([](QWidget* modal) {
        auto* dialog = qobject_cast<StockBookingDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->findChild<QLineEdit*>("edtCode")->text(), "000001");
        auto* quantity = dialog->findChild<QDoubleSpinBox*>("rceAmount");
        quantity->setValue(5);
        dialog->findChild<QPushButton*>("btnOK")->click();
    });
    press(Qt::Key_F5);
    // Both the grid's cached row and the stored row show 3 + 5 = 8.
    EXPECT_DOUBLE_EQ(window->goods().value(0, "F_amount").toDouble(), 8);
    EXPECT_DOUBLE_EQ(stored("F_amount", "000001").toDouble(), 8);
}

TEST_P(GoodsCatalogueWindowTest, PrintingAndDesignUseTheCatalogueTemplate)
{
    addShelf();
    open();
    QTest::mouseClick(find<QToolButton>("tbPrint"), Qt::LeftButton);
    QTest::mouseClick(find<QToolButton>("tbSet"), Qt::LeftButton);
    // Each button reaches the viewer once, without any error message.
    EXPECT_EQ(viewer.previews, 1);
    EXPECT_EQ(viewer.designs, 1);
    EXPECT_TRUE(messenger.texts().isEmpty()) << messenger.texts().join('\n').toStdString();
    EXPECT_FALSE(QFile::exists(QDir(home.path()).filePath("Qr/frGoodMan.frf")))
        << "read from the delivered templates, not copied";
}

TEST_P(GoodsCatalogueWindowTest, EscAsksBeforeTheWindowCloses)
{
    open();
    // After No, the window stays open; the question quotes the window title.
    messenger.answer(Messenger::No);
    press(Qt::Key_Escape);
    EXPECT_EQ(messenger.lastText(), "真的要退 \"商品资料管理\" 操作界面吗？");
    EXPECT_TRUE(window->isVisible());
    messenger.answer(Messenger::Yes);
    press(Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

INSTANTIATE_ENGINES(GoodsCatalogueWindowTest);
