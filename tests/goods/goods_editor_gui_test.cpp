/*
 * Tests the goods editor dialog in its New and Edit modes, for each engine. The fixture builds the
 * editor with an opener double, which records the codes it is asked to relist. In Edit mode the
 * opener also hands the editor a record set to load and navigate. Tests fill the real fields, save
 * with Button1 and check the stored row. Pictures are loaded through the modal picture viewer,
 * with the file chooser replaced so that no file dialog opens. The last test reaches the editor
 * through the goods picker.
 */
#include "goods/goods_window_test.h"

#include "goods/goods_editor.h"
#include "goods/goods_picker_dialog.h"
#include "goods/goods_picture.h"
#include "goods/picture_viewer_window.h"
#include "support/modal_driver.h"
#include "widgets/data_grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

using Typing::child;
using Typing::retype;

class GoodsEditorTest : public GoodsWindowTest {
protected:
    void TearDown() override
    {
        // The editor may hold the list through the opener, so it is destroyed before that list is
        // closed.
        editor.reset();
        list.close();
        GoodsWindowTest::TearDown();
    }

    void openEditor(GoodsEditMode mode)
    {
        editor = std::make_unique<GoodsEditor>(data(), mode, opener);
        editor->show();
        editor->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    }

    // The catalogue's list as the editor moves through it, standing on the row.
    void openList(int row = 0)
    {
        // The rows are ordered by code, so the row index matches code order for the navigator
        // tests; the row passed in becomes the current row.
        ASSERT_TRUE(list.open(db(), "SELECT F_ID, F_code, F_name FROM t_goods ORDER BY F_code"));
        list.fetchAll();
        list.setCurrentRow(row);
        // The editor reads the article to edit, and its neighbours, from this list.
        opener.list = &list;
    }

    template <typename T> T* find(const QString& name) { return child<T>(editor.get(), name); }
    QString code() { return find<QLineEdit>("edtCode")->text(); }
    void save() { QTest::mouseClick(find<QPushButton>("Button1"), Qt::LeftButton); }

    // "载入图片" with the viewer loading the file and closing with "保存".
    void loadPictureThroughViewer(const QString& path)
    {
        const auto viewer = whenModalOpens([path](QWidget* modal) {
            auto* window = qobject_cast<PictureViewerWindow*>(modal);
            ASSERT_NE(window, nullptr);
            // Replaces the open dialog, so the viewer loads the given path, with filter index 0.
            window->setOpenChooser([path](const QString&, int* filter) {
                *filter = 0;
                return path;
            });
            window->findChild<QAction*>("actLoad")->trigger();
            // Saving closes the viewer and hands the loaded picture back to the editor.
            window->findChild<QAction*>("actSave")->trigger();
        });
        QTest::mouseClick(find<QPushButton>("btnLoadImage"), Qt::LeftButton);
    }

    GoodsOpenerDouble opener;
    RecordSet list;
    std::unique_ptr<GoodsEditor> editor;
};

TEST_P(GoodsEditorTest, ANewArticleTakesTheCodeAfterTheGreatestStoredOne)
{
    openEditor(GoodsEditMode::New);
    // With no stored article, the first code is 000001.
    EXPECT_EQ(code(), "000001");
    EXPECT_EQ(editor->windowTitle(), "商品档案信息 - 新增");
    EXPECT_TRUE(find<QLineEdit>("edtCode")->isReadOnly());
    EXPECT_TRUE(find<QCheckBox>("CheckBox1")->isVisible());
    EXPECT_FALSE(find<QToolButton>("nbNext")->isVisible());
    editor.reset();

    // A greatest stored code of 000123 leads to 000124, padded to six digits.
    addArticle({"000123", "冰箱", "", ""});
    openEditor(GoodsEditMode::New);
    EXPECT_EQ(code(), "000124");
}

TEST_P(GoodsEditorTest, SavingANewArticleStoresItsFieldsAndOpeningStockAndRelistsTheOpener)
{
    openEditor(GoodsEditMode::New);
    // The surrounding spaces are typed on purpose; the stored name is trimmed.
    retype(find<QLineEdit>("edtName"), " 双门冰箱 ");
    retype(find<QLineEdit>("edtSpec"), "BCD-216");
    find<QComboBox>("cbbPinPai")->setCurrentText("格力");
    find<QComboBox>("cbbUnit")->setCurrentText("台");
    find<QDoubleSpinBox>("cePrice1")->setValue(2999.5);
    find<QDoubleSpinBox>("rceAmount")->setValue(4);
    find<QPlainTextEdit>("Memo1")->setPlainText("样品");
    save();

    EXPECT_EQ(editor->result(), QDialog::Accepted);
    // The opener is asked to relist with the code of the saved article.
    EXPECT_EQ(opener.reloaded, QStringList{"000001"});
    EXPECT_EQ(stored("F_name", "000001").toString(), "双门冰箱");
    EXPECT_EQ(stored("F_pinPai", "000001").toString(), "格力");
    EXPECT_EQ(stored("F_unit", "000001").toString(), "台");
    EXPECT_DOUBLE_EQ(stored("F_price1", "000001").toDouble(), 2999.5);
    // The stock entered in New mode is stored as the article's opening F_amount.
    EXPECT_DOUBLE_EQ(stored("F_amount", "000001").toDouble(), 4);
    EXPECT_EQ(stored("F_Memo1", "000001").toString(), "样品");
    EXPECT_TRUE(messenger.texts().isEmpty()) << messenger.texts().join('\n').toStdString();
}

TEST_P(GoodsEditorTest, ContinuousAddingStartsTheNextArticleAtTheName)
{
    openEditor(GoodsEditMode::New);
    // With continuous adding ticked, a save keeps the editor open and prepares the next code with
    // an empty, focused name.
    find<QCheckBox>("CheckBox1")->setChecked(true);
    retype(find<QLineEdit>("edtName"), "冰箱");
    save();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(code(), "000002");
    EXPECT_TRUE(find<QLineEdit>("edtName")->text().isEmpty());
    EXPECT_TRUE(find<QLineEdit>("edtName")->hasFocus());
    retype(find<QLineEdit>("edtName"), "空调");
    save();
    EXPECT_EQ(opener.reloaded, QStringList({"000001", "000002"}));
    EXPECT_EQ(stored("F_name", "000002").toString(), "空调");
}

TEST_P(GoodsEditorTest, ACodeTakenMeanwhileIsReplacedByTheNextOneSilently)
{
    addArticle({"000001", "冰箱", "", ""});
    openEditor(GoodsEditMode::New);
    // The proposed code is 000002, but the code is taken before the save, so the save stores
    // 000003 without any message.
    ASSERT_EQ(code(), "000002");
    // Another workstation stores its article first.
    addArticle({"000002", "洗衣机", "", ""});
    retype(find<QLineEdit>("edtName"), "空调");
    save();
    EXPECT_TRUE(messenger.texts().isEmpty());
    EXPECT_EQ(stored("F_name", "000003").toString(), "空调");
    EXPECT_EQ(opener.reloaded, QStringList{"000003"});
}

TEST_P(GoodsEditorTest, ChangingAnArticleKeepsTheStockBookedMeanwhile)
{
    addArticle({"000001", "冰箱", "\\\\冰箱", "海尔", 3});
    openList();
    openEditor(GoodsEditMode::Edit);
    EXPECT_EQ(editor->windowTitle(), "商品档案信息 - 修改");
    auto* stock = find<QDoubleSpinBox>("rceAmount");
    // In Edit mode the stock is read-only and shows the stored 3, and continuous adding is hidden.
    EXPECT_TRUE(stock->isReadOnly());
    EXPECT_DOUBLE_EQ(stock->value(), 3);
    EXPECT_FALSE(find<QCheckBox>("CheckBox1")->isVisible());
    EXPECT_EQ(find<QComboBox>("cbbPinPai")->currentText(), "海尔");
    EXPECT_EQ(find<QLineEdit>("edttype")->text(), "\\\\冰箱");

    // Typing into the stock changes nothing.
    stock->setFocus();
    QTest::keyClicks(stock, "99");
    // The stock is changed to 8 behind the editor. The save must leave it at 8 rather than write
    // back the 3 it loaded.
    ASSERT_TRUE(db().exec("UPDATE t_goods SET F_amount = 8"));
    retype(find<QLineEdit>("edtName"), "三门冰箱");
    save();
    EXPECT_EQ(editor->result(), QDialog::Accepted);
    EXPECT_EQ(stored("F_name", "000001").toString(), "三门冰箱");
    EXPECT_DOUBLE_EQ(stored("F_amount", "000001").toDouble(), 8);
}

TEST_P(GoodsEditorTest, ABrandTheListLacksIsShownAndKept)
{
    addArticle({"000001", "冰箱", "", "老字号"});
    openList();
    openEditor(GoodsEditMode::Edit);
    // The brand is not among the list's entries, yet it is shown as the combo text and stored
    // unchanged.
    EXPECT_EQ(find<QComboBox>("cbbPinPai")->currentText(), "老字号");
    save();
    EXPECT_EQ(stored("F_pinPai", "000001").toString(), "老字号");
}

TEST_P(GoodsEditorTest, TheNavigatorLoadsEachArticleOfTheList)
{
    addArticle({"000001", "冰箱", "", ""});
    addArticle({"000002", "洗衣机", "", ""});
    addArticle({"000003", "空调", "", ""});
    openList(0);
    openEditor(GoodsEditMode::Edit);
    // On the first row there is no previous article, and after nbLast there is no next one.
    EXPECT_FALSE(find<QToolButton>("nbPrior")->isEnabled());
    QTest::mouseClick(find<QToolButton>("nbNext"), Qt::LeftButton);
    EXPECT_EQ(find<QLineEdit>("edtName")->text(), "洗衣机");
    QTest::mouseClick(find<QToolButton>("nbLast"), Qt::LeftButton);
    EXPECT_EQ(code(), "000003");
    EXPECT_FALSE(find<QToolButton>("nbNext")->isEnabled());

    // A change not saved is asked about before the move.
    retype(find<QLineEdit>("edtName"), "柜机");
    // Discarding the edit is refused, so the editor stays on 000003 with the typed name.
    messenger.answer(Messenger::No);
    QTest::mouseClick(find<QToolButton>("nbFirst"), Qt::LeftButton);
    EXPECT_EQ(messenger.lastText(), "当前记录已修改，是否放弃修改？");
    EXPECT_EQ(code(), "000003");
}

TEST_P(GoodsEditorTest, AJpegPictureIsStoredAndShownAgainWhenTheArticleIsReopened)
{
    const QString photo = jpegFile("photo.jpg");
    openEditor(GoodsEditMode::New);
    retype(find<QLineEdit>("edtName"), "冰箱");
    loadPictureThroughViewer(photo);
    // The file's full path is remembered, but only the file name photo.jpg is stored in
    // F_imagePath.
    EXPECT_FALSE(find<QLabel>("Image1")->pixmap().isNull());
    EXPECT_EQ(editor->picture().rememberedName(), photo);
    save();
    EXPECT_EQ(stored("F_imagePath", "000001").toString(), "photo.jpg");
    const QByteArray bytes = stored("F_goodImage", "000001").toByteArray();
    // The stored bytes are read as a JPEG of 320×240.
    EXPECT_EQ(JpegCodec::readSize(bytes), QSize(320, 240));
    editor.reset();

    openList();
    openEditor(GoodsEditMode::Edit);
    // Reopening the article in Edit mode loads the stored picture back.
    EXPECT_EQ(editor->picture().image().size(), QSize(320, 240));
    EXPECT_FALSE(find<QLabel>("Image1")->pixmap().isNull());

    // "清空显示" drops it at the next save.
    QTest::mouseClick(find<QPushButton>("btnClearImage"), Qt::LeftButton);
    // Clearing empties the label at once, and the next save stores a null picture and an empty
    // path.
    EXPECT_TRUE(find<QLabel>("Image1")->pixmap().isNull());
    save();
    EXPECT_TRUE(stored("F_goodImage", "000001").isNull());
    EXPECT_TRUE(stored("F_imagePath", "000001").toString().isEmpty());
}

TEST_P(GoodsEditorTest, APhoneSizePhotoIsScaledDownAndTheStatusSaysSo)
{
    const QString photo = jpegFile("phone.jpg", QSize(4000, 3000));
    openEditor(GoodsEditMode::New);
    loadPictureThroughViewer(photo);
    // A note appears once the picture is scaled down.
    EXPECT_FALSE(find<QLabel>("lblNote")->text().isEmpty());
    save();
    const QByteArray bytes = stored("F_goodImage", "000001").toByteArray();
    // 4000×3000 is stored as 1600×1200, so the ratio of 4:3 is kept.
    EXPECT_EQ(JpegCodec::readSize(bytes), QSize(1600, 1200));
}

TEST_P(GoodsEditorTest, CancellingTheViewerKeepsThePicture)
{
    const QString first = jpegFile("first.jpg");
    const QString second = jpegFile("second.jpg", QSize(64, 48));
    openEditor(GoodsEditMode::New);
    loadPictureThroughViewer(first);
    const auto viewer = whenModalOpens([second](QWidget* modal) {
        auto* window = qobject_cast<PictureViewerWindow*>(modal);
        ASSERT_NE(window, nullptr);
        window->setOpenChooser([second](const QString&, int*) { return second; });
        window->findChild<QAction*>("actLoad")->trigger();
        // The second file is loaded in the viewer, but actCancel closes it without handing the
        // picture over.
        window->findChild<QAction*>("actCancel")->trigger();
    });
    QTest::mouseClick(find<QPushButton>("btnLoadImage"), Qt::LeftButton);
    // The editor still holds the first picture at its size of 320×240.
    EXPECT_EQ(editor->picture().rememberedName(), first);
    EXPECT_EQ(editor->picture().image().size(), QSize(320, 240));
}

// The goods picker's "新增商品" adds an article and lists it, standing on it.
TEST_P(GoodsEditorTest, ThePickersNewArticleIsListedAndCurrentAfterItsSave)
{
    // Two articles exist, so the article added through the picker takes 000003.
    addArticle({"000001", "冰箱", "", ""});
    addArticle({"000002", "洗衣机", "", ""});
    GoodsPickerDialog picker(data());
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
    const auto adding = whenModalOpens([](QWidget* modal) {
        auto* added = qobject_cast<GoodsEditor*>(modal);
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->mode(), GoodsEditMode::New);
        // The picker takes one article at a time: no continuous adding.
        added->findChild<QCheckBox*>("CheckBox1")->setChecked(true);
        // Even with the box ticked, one save must close the editor, since the handler runs only
        // once before adding.ran() is checked.
        Typing::retype(added->findChild<QLineEdit*>("edtName"), "空调");
        QTest::mouseClick(added->findChild<QPushButton*>("Button1"), Qt::LeftButton);
    });
    QTest::mouseClick(picker.findChild<QPushButton*>("btnAddGoods"), Qt::LeftButton);
    ASSERT_TRUE(adding.ran());
    EXPECT_EQ(stored("F_name", "000003").toString(), "空调");
    // The picker lists the new article as a third row and stands on it.
    EXPECT_EQ(picker.goods().rowCount(), 3);
    EXPECT_EQ(picker.goods().current("F_code").toString(), "000003");
}

INSTANTIATE_ENGINES(GoodsEditorTest);
