#pragma once

#include "goods/goods_editor_picture.h"
#include "goods/goods_record.h"
#include "goods/goods_saver.h"
#include "widgets/editor_dialog.h"

#include <QSet>

#include <memory>

class DataModule;
class GoodsEditorOpener;
class QComboBox;

namespace Ui {
class GoodsEditor;
}

// The goods editor (TfrmGoodEdit, "商品档案信息 - 新增/修改"): one article of the catalogue with its
// picture. Mode 0 starts a new article under the next free code (and, with "连续新增" ticked, the
// next one after each save); mode 1 changes the opener's current article and moves through the
// opener's list. Saving goes through GoodsSaver; the opener then shows its list again, standing on
// the saved article.
//
// Entry, from the catalogue window (F2, F3) and the goods picker's "新增商品":
//   GoodsEditor::open(data, GoodsEditMode::New, opener, fromPicker, parent);
class GoodsEditor : public EditorDialog {
    Q_OBJECT
public:
    GoodsEditor(DataModule& data, GoodsEditMode mode, GoodsEditorOpener& opener, bool fromPicker = false,
                QWidget* parent = nullptr);
    ~GoodsEditor() override;

    // Shows the editor modally, placed over its opener; true when an article was saved.
    static bool open(DataModule& data, GoodsEditMode mode, GoodsEditorOpener& opener, bool fromPicker,
                     QWidget* parent = nullptr);

    GoodsEditMode mode() const { return m_mode; }
    // The article as the controls hold it, picture included.
    GoodsRecord form() const;
    const GoodsEditorPicture& picture() const { return m_picture; }

    // "载入图片": the picture viewer with the current picture; what it returns decides whether the
    // picture changes.
    void choosePicture();
    // "清空显示".
    void clearPicture();

protected:
    // "确定" and Ctrl+S.
    void save() override;
    bool hasUnsavedChanges() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUpNumbers();
    void startNew();
    void loadCurrent();
    void showRecord(const GoodsRecord& record);
    void showPicture();
    void setComboText(QComboBox* combo, const QString& text);
    void pickType();
    void showPictureMenu(const QPoint& at);

    std::unique_ptr<Ui::GoodsEditor> m_ui;
    DataModule& m_data;
    GoodsEditMode m_mode;
    GoodsEditorOpener& m_opener;
    bool m_fromPicker;
    // The article as shown when it was loaded or started, to tell what the user changed.
    GoodsRecord m_shown;
    GoodsEditorPicture m_picture;
    // Number fields the user typed into: the others keep the stored value, which their display
    // format may round.
    QSet<const QObject*> m_typedNumbers;
    bool m_showing = false;
};
