/*
 * GUI tests for the custom-settings and company-information dialogs. Widgets are found by object
 * name through the Typing helpers, and keys and clicks are driven with QTest. The custom-settings
 * dialog gets an injected input-method source, and the company dialog gets an injected URL opener,
 * so the tests check discovery and link opening without a desktop. Results are read from the
 * database rows, the in-memory login, the config file and the messenger's texts.
 */
#include "support/data_module_test.h"
#include "support/typing.h"

#include "data/custom_settings.h"
#include "data/data_module.h"
#include "data/ini_file.h"
#include "data/login_events.h"
#include "data/login_state.h"
#include "records/repair_test_data.h"
#include "reference/company_info.h"
#include "reference/company_info_dialog.h"
#include "reference/company_info_store.h"
#include "reference/custom_settings_dialog.h"
#include "reference/custom_settings_form.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <memory>

using Typing::child;
using Typing::retype;

// --- custom settings

class CustomSettingsDialogTest : public DataModuleTest {
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // As a login leaves it.
        CustomSettings::apply(CustomSettings::readRows(db()).value(), data().login());
        // The stored input-method name is set so the combo box has a known current text.
        data().login().imeName = "sunpinyin";
        QObject::connect(&data().events(), &LoginEvents::customSettingsChanged, [this] { ++notified; });
    }

    void open()
    {
        dialog = std::make_unique<CustomSettingsDialog>(data());
        // The source counts its calls so a test can tell when discovery happens.
        dialog->setInputMethodSource([this] {
            ++discoveries;
            return discovered;
        });
        dialog->show();
        // The dialog is made the active window so key clicks and focus changes reach it.
        QApplication::setActiveWindow(dialog.get());
    }

    QStringList storedRows() { return RepairTestData::column(db(), "select F_Value from KeyValue order by F_ID"); }

    std::unique_ptr<CustomSettingsDialog> dialog;
    QStringList discovered;
    int discoveries = 0;
    int notified = 0;
};

TEST_P(CustomSettingsDialogTest, ShowsTheSettingsInMemoryAndStoresWhatIsTyped)
{
    data().login().customValues[0] = "保修卡号";
    data().login().reminderMonths = 3;
    open();
    EXPECT_EQ(dialog->objectName(), "TfrmZDYset");
    EXPECT_EQ(dialog->windowTitle(), "自定义设置");
    auto* tabs = child<QTabWidget>(dialog.get(), "PageControl1");
    EXPECT_EQ(tabs->tabText(0), "小数位数");
    EXPECT_EQ(tabs->tabText(1), "自定义项目");
    EXPECT_EQ(child<QLineEdit>(dialog.get(), "edtZF1")->text(), "保修卡号");
    EXPECT_EQ(child<QLineEdit>(dialog.get(), "edtZF1")->maxLength(), 255);
    EXPECT_EQ(child<QSpinBox>(dialog.get(), "sePeriod")->value(), 3);
    EXPECT_EQ(child<QSpinBox>(dialog.get(), "sePeriod")->maximum(), 12);
    EXPECT_EQ(child<QSpinBox>(dialog.get(), "seMoney")->maximum(), 8);
    EXPECT_EQ(child<QComboBox>(dialog.get(), "cbbIme")->currentText(), "sunpinyin");
    const QStringList before = storedRows();

    retype(child<QLineEdit>(dialog.get(), "edtRQ3"), "延保到期");
    child<QSpinBox>(dialog.get(), "sePrice")->setValue(3);
    child<QSpinBox>(dialog.get(), "seQuantity")->setValue(0);
    child<QSpinBox>(dialog.get(), "seMoney")->setValue(4);
    child<QSpinBox>(dialog.get(), "sePeriod")->setValue(6);
    QTest::mouseClick(child<QPushButton>(dialog.get(), "btnOK"), Qt::LeftButton);

    EXPECT_EQ(messenger.texts(), QStringList{"当前软件设置更改成功！"});
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    QStringList expected = before;
    // The dialog shows the in-memory login values, so the name set only in memory at the top of
    // the test is written to the first row by OK.
    expected[0] = "保修卡号";
    expected[10] = "延保到期";
    expected[11] = "3";
    expected[12] = "0";
    expected[13] = "4";
    expected[14] = "6";
    EXPECT_EQ(storedRows(), expected);
    // The open windows and the next statistics follow without a new login.
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(data().login().reminderMonths, 6);
    EXPECT_EQ(data().login().customValues.value(10), "延保到期");
    // The input-method name is written to the config even when it was not changed.
    EXPECT_EQ(config.value("Config", "CurImeName"), "sunpinyin");
}

TEST_P(CustomSettingsDialogTest, CloseAndEscLeaveEverythingAsItWas)
{
    const QStringList before = storedRows();
    // A key of 0 means clicking btnClose; otherwise Escape is pressed in the edit box. Both must
    // reject the dialog.
    for (int key : {0, int(Qt::Key_Escape)}) {
        open();
        retype(child<QLineEdit>(dialog.get(), "edtZF2"), "颜色");
        child<QSpinBox>(dialog.get(), "sePeriod")->setValue(9);
        if (key)
            QTest::keyClick(child<QLineEdit>(dialog.get(), "edtZF2"), Qt::Key(key));
        else
            QTest::mouseClick(child<QPushButton>(dialog.get(), "btnClose"), Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
    }
    EXPECT_EQ(storedRows(), before);
    EXPECT_EQ(notified, 0);
    // The period stays at 1, as the stored rows left it at login.
    EXPECT_EQ(data().login().reminderMonths, 1);
    EXPECT_TRUE(messenger.texts().isEmpty());
}

TEST_P(CustomSettingsDialogTest, EnteringTheInputMethodsAsksTheDesktopAndKeepsTheChoice)
{
    discovered = {"libpinyin - Intelligent Pinyin", "rime - 中州韵"};
    open();
    auto* ime = child<QComboBox>(dialog.get(), "cbbIme");
    // Opening the dialog alone must not ask the desktop.
    EXPECT_EQ(discoveries, 0) << "asked only when entered";
    ime->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(discoveries, 1);
    QStringList items;
    for (int i = 0; i < ime->count(); ++i)
        items << ime->itemText(i);
    // The stored name comes first, followed by the discovered names.
    EXPECT_EQ(items, (QStringList{"sunpinyin", "libpinyin - Intelligent Pinyin", "rime - 中州韵"}));
    EXPECT_EQ(ime->currentText(), "sunpinyin");

    // Index 2 is the second discovered name, so this checks that a discovered choice reaches both
    // the config and the login.
    ime->setCurrentIndex(2);
    QTest::mouseClick(child<QPushButton>(dialog.get(), "btnOK"), Qt::LeftButton);
    EXPECT_EQ(config.value("Config", "CurImeName"), "rime - 中州韵");
    EXPECT_EQ(data().login().imeName, "rime - 中州韵");
}

TEST_P(CustomSettingsDialogTest, AFailedSaveKeepsTheWindowOpenAndChangesNothing)
{
    const QStringList before = storedRows();
    refuseChanges("KeyValue", "UPDATE");
    open();
    child<QSpinBox>(dialog.get(), "sePeriod")->setValue(6);
    QTest::mouseClick(child<QPushButton>(dialog.get(), "btnOK"), Qt::LeftButton);
    EXPECT_EQ(messenger.texts(), QStringList{"保存失败，请检测数据库连接！"});
    // A failed save keeps the window open so the typed values are not lost.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(data().login().reminderMonths, 1);
    EXPECT_EQ(notified, 0);
    allowChanges("KeyValue", "UPDATE");
    EXPECT_EQ(storedRows(), before);
}

INSTANTIATE_ENGINES(CustomSettingsDialogTest);

// --- company information

class CompanyInfoDialogTest : public DataModuleTest {
protected:
    void open()
    {
        dialog = std::make_unique<CompanyInfoDialog>(data());
        // The opener records each URL and reports success, so the double-click cases can compare
        // what would have been opened.
        dialog->setUrlOpener([this](const QUrl& url) {
            opened << url.toString();
            return true;
        });
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
    }

    QLineEdit* box(const char* name) { return child<QLineEdit>(dialog.get(), name); }
    void doubleClick(const char* name) { QTest::mouseDClick(box(name), Qt::LeftButton); }

    // A fresh store reads the row; an empty CompanyInfo stands in when reading fails.
    CompanyInfo stored() { return CompanyInfoStore(data()).load().value_or(CompanyInfo{}); }

    std::unique_ptr<CompanyInfoDialog> dialog;
    QStringList opened;
};

TEST_P(CompanyInfoDialogTest, ShowsTheStoredRowAndSavesEveryValueTrimmed)
{
    // F_BakPath is set so the test can check that saving from the dialog leaves it as it was.
    ASSERT_TRUE(db().exec("update sysInfo set F_Code = ?, F_Email = ?, F_BakPath = ?",
                          {"东城家电", "shop@dongcheng.cn", "/backup"}));
    open();
    EXPECT_EQ(dialog->objectName(), "TFrmUserInfo");
    EXPECT_EQ(dialog->windowTitle(), "公司信息");
    EXPECT_EQ(box("edtCode")->text(), "东城家电");
    EXPECT_EQ(box("edtEmail")->text(), "shop@dongcheng.cn");

    retype(box("edtCode"), "  东城家电服务部 ");
    retype(box("edtName"), " 北京市东城区 1 号");
    retype(box("edtPhone"), "010-6512'3456 ");
    // The profile box is on the second tab.
    child<QTabWidget>(dialog.get(), "PageControl1")->setCurrentIndex(1);
    child<QPlainTextEdit>(dialog.get(), "memMem")->setPlainText("  专业安装\n维修 ");
    QTest::mouseClick(child<QPushButton>(dialog.get(), "btnSave"), Qt::LeftButton);

    EXPECT_EQ(messenger.texts(), QStringList{"当前更改成功！"});
    // Unlike the settings dialog, saving here keeps the window open.
    EXPECT_TRUE(dialog->isVisible()) << "the window stays open";
    CompanyInfo expected;
    expected.name = "东城家电服务部";
    expected.address = "北京市东城区 1 号";
    expected.phone = "010-6512'3456";
    expected.email = "shop@dongcheng.cn";
    expected.profile = "专业安装\n维修";
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(db().scalar("select F_BakPath from sysInfo").value_or(QVariant()).toString(), "/backup");
}

TEST_P(CompanyInfoDialogTest, ClearEmptiesTheBoxesAndReloadBringsBackTheStoredData)
{
    ASSERT_TRUE(db().exec("update sysInfo set F_Code = ?, F_Enroler = ?, F_Mem = ?", {"东城家电", "王立", "简介"}));
    open();
    QTest::mouseClick(child<QPushButton>(dialog.get(), "btnClear"), Qt::LeftButton);
    // Clearing only empties the boxes, and the stored row keeps its values.
    EXPECT_EQ(dialog->info(), CompanyInfo{});
    EXPECT_EQ(stored().enroler, "王立") << "nothing stored by emptying";

    QTest::mouseClick(child<QPushButton>(dialog.get(), "btnReload"), Qt::LeftButton);
    EXPECT_EQ(box("edtCode")->text(), "东城家电");
    EXPECT_EQ(box("edtEnroler")->text(), "王立");
    EXPECT_EQ(child<QPlainTextEdit>(dialog.get(), "memMem")->toPlainText(), "简介");
    EXPECT_TRUE(messenger.texts().isEmpty());
}

TEST_P(CompanyInfoDialogTest, DoubleClicksOpenTheWebSiteAndAValidMailAddress)
{
    open();
    const struct {
        const char* box;
        const char* text;
        const char* opens; // nothing opened when empty
    } cases[] = {
        {"edtHomepage", "www.dongcheng.cn", "http://www.dongcheng.cn"},
        {"edtHomepage", " http://www.dongcheng.cn/shop ", "http://www.dongcheng.cn/shop"},
        {"edtHomepage", "   ", ""},
        {"edtEmail", "shop@dongcheng.com", "mailto:shop@dongcheng.com?subject"},
        {"edtEmail", "shop@dongcheng.cn", ""},
        {"edtEmail", "shop@mail.dongcheng.cn", "mailto:shop@mail.dongcheng.cn?subject"},
        {"edtEmail", "shop..a@dongcheng.com", ""},
        {"edtEmail", "shop dongcheng.com", ""},
        {"edtEmail", "@dongcheng.com", ""},
        {"edtEmail", "店@dongcheng.com", ""},
    };
    for (const auto& c : cases) {
        opened.clear();
        box(c.box)->setText(c.text);
        doubleClick(c.box);
        // An empty "opens" entry means the double-click must open nothing.
        EXPECT_EQ(opened, *c.opens ? QStringList{c.opens} : QStringList()) << c.box << " " << c.text;
    }
}

TEST_P(CompanyInfoDialogTest, EnterMovesOnExceptInTheProfile)
{
    open();
    box("edtCode")->setFocus();
    // Return in a line edit moves focus to the next box.
    QTest::keyClick(box("edtCode"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), box("edtName"));
    child<QTabWidget>(dialog.get(), "PageControl1")->setCurrentIndex(1);
    auto* profile = child<QPlainTextEdit>(dialog.get(), "memMem");
    profile->setFocus();
    // In the profile, a typed line break becomes part of the text and focus stays put.
    Typing::typeText(profile, "甲\n乙");
    EXPECT_EQ(QApplication::focusWidget(), profile);
    EXPECT_EQ(profile->toPlainText(), "甲\n乙");
}

INSTANTIATE_ENGINES(CompanyInfoDialogTest);
