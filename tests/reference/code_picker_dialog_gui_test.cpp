/*
 * Tests the modal picker opened by CodePickerDialog::pick against a seeded t_code table and an
 * editable combo box standing for the caller's drop-down. Each test arranges a callback with
 * whenModalOpens before calling pick, and that callback drives the dialog while it is showing.
 * Nested callbacks, arranged before the click that opens a dialog, handle the name-entry dialog.
 * After pick returns, a test checks the returned name, the combo's items and current text, and the
 * rows stored. Its seed data mixes two spellings of the delivery type, includes a blank name and
 * adds one row of another type.
 */
#include "support/data_module_test.h"
#include "support/modal_driver.h"
#include "support/typing.h"

#include "reference/code_list_window.h"
#include "reference/code_picker_dialog.h"
#include "widgets/data_grid.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

QStringList shownNames(QWidget* dialog)
{
    // The picker's list is the grid named "DBGridEh1"; column 0 holds the names.
    auto* grid = Typing::child<DataGrid>(dialog, "DBGridEh1");
    QStringList names;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        names << grid->model()->index(row, 0).data().toString();
    return names;
}

QString currentName(QWidget* dialog)
{
    auto* grid = Typing::child<DataGrid>(dialog, "DBGridEh1");
    // The name in the grid's current row, or an empty string when there is no current index.
    return grid->currentIndex().data().toString();
}

QStringList items(const QComboBox& combo)
{
    QStringList list;
    // All combo entries in their order, so a test can tell an appended item from a refilled list.
    for (int i = 0; i < combo.count(); ++i)
        list << combo.itemText(i);
    return list;
}

} // namespace

class CodePickerDialogTest : public DataModuleTest {
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Entry order is b2, blank, A1, c3; the by-name listing A1, b2, c3 then differs from it,
        // so a test can tell the two orders apart.
        for (const auto& [type, name] : {std::pair{"PStype", "b2"},
                                         {"pstype", "  "},
                                         {"PStype", "A1"},
                                         {"pstype", "c3"},
                                         {"fwtaidu", "a1"}})
            ASSERT_TRUE(db().insert("t_code", {{"F_type", type}, {"F_name", name}}));
        // Editable so that setEditText can give the drop-down a text that is not one of its items.
        combo.setEditable(true);
        // The combo starts with the delivery names only; a refill in another test replaces these.
        combo.addItems({"b2", "A1", "c3"});
    }
    QStringList stored(const QString& type)
    {
        QStringList rows;
        auto query = db().exec("select F_type, F_name from t_code where F_type = ? order by F_ID", {type});
        EXPECT_TRUE(query);
        while (query && query->next())
            rows << query->value(0).toString() + ":" + query->value(1).toString();
        return rows;
    }

    QComboBox combo;
};

TEST_P(CodePickerDialogTest, OffersTheNamesByNameFiltersThemAndPutsTheChoiceInTheDropDown)
{
    // Leading and trailing blanks and a different letter case still have to find "A1" as the
    // current row.
    combo.setEditText(" a1 ");
    const auto driver = whenModalOpens([](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "TDLGcodeNewXZ");
        EXPECT_EQ(dialog->windowTitle(), "派送类别资料");
        EXPECT_EQ(shownNames(dialog), (QStringList{"A1", "b2", "c3"})) << "blank names are not offered";
        EXPECT_EQ(currentName(dialog), "A1") << "the drop-down's text, trimmed and in any case";

        // Any text filters, in entry order and blanks included; % and _ stay wildcards.
        auto* filter = Typing::child<QLineEdit>(dialog, "edtName");
        const struct {
            QString typed;
            QStringList names;
        } cases[] = {
            {"2", {"b2"}}, {"_", {"b2", "  ", "A1", "c3"}}, {"'\"\\%", {}}, {" ", {"b2", "  ", "A1", "c3"}},
            {"c", {"c3"}},
        };
        for (const auto& c : cases) {
            Typing::retype(filter, c.typed);
            EXPECT_EQ(shownNames(dialog), c.names) << c.typed.toStdString();
        }
        // Enter in the list takes the current name.
        auto* grid = Typing::child<DataGrid>(dialog, "DBGridEh1");
        grid->setFocus();
        // After the last filter "c", row 0 is "c3", so Enter here makes "c3" the choice.
        grid->setCurrentIndex(grid->model()->index(0, 0));
        QTest::keyClick(grid, Qt::Key_Return);
    });
    // No parent widget is passed; the returned name is also written into the combo's text.
    EXPECT_EQ(CodePickerDialog::pick(data(), CodePicker::deliveryCategory(), &combo, nullptr), "c3");
    EXPECT_EQ(combo.currentText(), "c3");
    // Choosing an existing name leaves the drop-down's items exactly as they were.
    EXPECT_EQ(items(combo), (QStringList{"b2", "A1", "c3"})) << "nothing added, nothing refilled";
}

TEST_P(CodePickerDialogTest, ANameAddedIsWrittenAtOnceAndStaysOfferedAfterCancel)
{
    combo.setEditText("typed");
    const auto driver = whenModalOpens([](QWidget* dialog) {
        // A blank name is refused by the name entry, which stays open.
        const auto blank = whenModalOpens([](QWidget* entry) {
            EXPECT_EQ(entry->windowTitle(), "请输入要增加的标题名称");
            Typing::typeText(Typing::child<QLineEdit>(entry, "edtName"), "   ");
            Typing::child<QPushButton>(entry, "btnOK")->click();
            // The refused blank name keeps the entry open and shows one message; Close then ends
            // it without adding.
            EXPECT_TRUE(entry->isVisible());
            Typing::child<QPushButton>(entry, "btnClose")->click();
        });
        Typing::child<QPushButton>(dialog, "btnAdd")->click();

        // A second arrangement for the second Add click; this time the name is accepted.
        const auto entry = whenModalOpens([](QWidget* entry) {
            Typing::typeText(Typing::child<QLineEdit>(entry, "edtName"), "O'Neil 50%_");
            Typing::child<QPushButton>(entry, "btnOK")->click();
        });
        Typing::child<QPushButton>(dialog, "btnAdd")->click();
        EXPECT_EQ(currentName(dialog), "O'Neil 50%_");
        // Close cancels the picker even though a name was just added.
        Typing::child<QPushButton>(dialog, "btnClose")->click();
    });
    EXPECT_EQ(CodePickerDialog::pick(data(), CodePicker::deliveryCategory(), &combo, nullptr), "");
    EXPECT_EQ(messenger.texts(), QStringList{"名称不能为空！"});
    // The added row keeps the type spelling the caller passed to pick, not the list window's.
    EXPECT_EQ(stored("pstype").last(), "pstype:O'Neil 50%_") << "stored under the caller's spelling";
    // The added name is appended to the drop-down even though the pick was cancelled.
    EXPECT_EQ(items(combo), (QStringList{"b2", "A1", "c3", "O'Neil 50%_"}));
    EXPECT_EQ(combo.currentText(), "typed") << "cancelled: the drop-down keeps its text";

    // The list window shows the name on its tab and a save there gives it the tab's spelling.
    CodeListWindow window(data());
    window.show();
    Typing::child<QToolButton>(&window, "TPStype")->click();
    // Edit followed by an immediate Save on the list window's delivery tab rewrites every row of
    // the tab under "PStype", in entry order, blank row included.
    Typing::child<QToolButton>(&window, "tbEdit")->click();
    Typing::child<QToolButton>(&window, "tbSave")->click();
    EXPECT_EQ(stored("pstype"),
              (QStringList{"PStype:b2", "PStype:  ", "PStype:A1", "PStype:c3", "PStype:O'Neil 50%_"}));
}

TEST_P(CodePickerDialogTest, OkAfterAddingChoosesTheNewNameInARefilledDropDown)
{
    const auto driver = whenModalOpens([](QWidget* dialog) {
        // The service-attitude picker shows only the single "fwtaidu" seed row before the add.
        EXPECT_EQ(dialog->windowTitle(), "服务态度资料");
        const auto entry = whenModalOpens([](QWidget* entry) {
            Typing::typeText(Typing::child<QLineEdit>(entry, "edtName"), "很满意");
            Typing::child<QPushButton>(entry, "btnOK")->click();
        });
        Typing::child<QPushButton>(dialog, "btnAdd")->click();
        Typing::child<QPushButton>(dialog, "btnOK")->click();
    });
    EXPECT_EQ(CodePickerDialog::pick(data(), CodePicker::serviceAttitude(), &combo, nullptr), "很满意");
    // After OK with a new name, the drop-down is refilled from storage, so the seeded delivery
    // names disappear and the service-attitude names take their place.
    EXPECT_EQ(items(combo), (QStringList{"a1", "很满意"}));
    EXPECT_EQ(combo.currentText(), "很满意");
}

INSTANTIATE_ENGINES(CodePickerDialogTest);
