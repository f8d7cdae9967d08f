// The drop-down of a code list reads its names again each time it is entered, keeping what it
// shows, and keeps the names it has when they cannot be read.

#include "data/data_services.h"
#include "data/database.h"
#include "reference/code_list_combo.h"
#include "support/data_module_test.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

class CodeListComboTest : public DataModuleTest {
protected:
    void addArea(const QString& name)
    {
        ASSERT_TRUE(db().insert("t_code", {{"F_type", "area"}, {"F_name", name}}))
            << db().lastError().toStdString();
    }
    static QStringList items(const QComboBox* combo)
    {
        QStringList list;
        for (int i = 0; i < combo->count(); ++i)
            list << combo->itemText(i);
        return list;
    }
    // Enters the list from another control, as a person does.
    void enter(QComboBox* combo)
    {
        elsewhere->setFocus();
        combo->setFocus();
        QCoreApplication::processEvents();
    }

    QDialog window;
    QComboBox* fixed = new QComboBox(&window);
    QComboBox* typed = new QComboBox(&window);
    QLineEdit* elsewhere = new QLineEdit(&window);
};

TEST_P(CodeListComboTest, ReadsTheNamesAgainOnEntryAndKeepsThemWhenTheyCannotBeRead)
{
    addArea("海淀区");
    addArea("朝阳区");
    typed->setEditable(true);
    auto* layout = new QVBoxLayout(&window);
    for (QWidget* control : std::initializer_list<QWidget*>{fixed, typed, elsewhere})
        layout->addWidget(control);
    CodeListCombo::attach(fixed, data(), "area", {.blankFirst = true});
    CodeListCombo::attach(typed, data(), "area");
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(items(fixed), QStringList({"", "海淀区", "朝阳区"}));
    fixed->setCurrentIndex(2);
    typed->setEditText("西城");

    // A name added meanwhile is offered on entry; what each list shows stays.
    addArea("东城区");
    enter(fixed);
    enter(typed);
    const QStringList read = {"", "海淀区", "朝阳区", "东城区"};
    EXPECT_EQ(items(fixed), read);
    EXPECT_EQ(fixed->currentText(), "朝阳区");
    EXPECT_EQ(items(typed), read.mid(1));
    EXPECT_EQ(typed->currentText(), "西城");
    EXPECT_TRUE(messenger.texts().isEmpty());

    // The names cannot be read: the failure is said once per entry, the lists keep theirs.
    ASSERT_TRUE(db().exec("ALTER TABLE t_code RENAME TO t_code_gone"));
    enter(fixed);
    enter(typed);
    EXPECT_EQ(messenger.texts(), QStringList(2, DataServices::failureMessage()));
    EXPECT_EQ(items(fixed), read);
    EXPECT_EQ(fixed->currentText(), "朝阳区");
    EXPECT_EQ(items(typed), read.mid(1));
    EXPECT_EQ(typed->currentText(), "西城");
    ASSERT_TRUE(db().exec("ALTER TABLE t_code_gone RENAME TO t_code"));
}

INSTANTIATE_ENGINES(CodeListComboTest);
