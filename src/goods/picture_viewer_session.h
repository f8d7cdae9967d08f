#pragma once

#include "goods/goods_picture.h"
#include "goods/picture_zoom.h"

#include <QString>

class Messenger;

// What the picture viewer (TfrmImageDisp, "图像显示") keeps while it is open, without its window:
// the start file name and the current one, the picture and the zoom. The goods editor opens it with
// its picture and remembered file name; the window shows picture(), zoom() and the status texts and
// calls the commands:
//   "载入"             load() with the file chosen through GoodsPictures::openFilter();
//   "输出"             GoodsPictures::exportTo() with the file and filter chosen through saveFilter();
//   "清空"             clear();
//   "放大" / "缩小" / "原始尺寸" (toolbar "原始"): zoom(); Space, Backspace and "/" reset it too;
//   "全屏"             the window's own (border, menu, toolbar and status bar hidden, actual size);
//                       Esc leaves it;
//   "保存" / "取消"    close; the editor receives result(true) or result(false).
class PictureViewerSession {
public:
    // `picture` is what the editor shows now (maybe none); `startName` its remembered file name.
    PictureViewerSession(const QString& startName, const GoodsPicture& picture);

    // On opening: loads the start file when it names an existing file (given with its folder), keeping
    // the editor's picture otherwise; a damaged file is reported as load() does.
    void open(Messenger& messenger);

    enum class Load { Loaded, Missing, Damaged };
    // Reads the file. Loaded: it becomes the current file name and picture, at the actual size.
    // Missing: only the zoom goes back to the actual size. Damaged: error readErrorMessage() and nothing
    // changes.
    Load load(const QString& path, Messenger& messenger);
    // "清空": no picture and no file name.
    void clear();
    // The file name the editor gets: the current one after "保存", the start one otherwise.
    QString result(bool accepted) const { return accepted ? m_current : m_start; }

    const GoodsPicture& picture() const { return m_picture; }
    QString currentName() const { return m_current; }
    QString startName() const { return m_start; }
    PictureZoom& zoom() { return m_zoom; }
    const PictureZoom& zoom() const { return m_zoom; }

    // Status panels: 1 the current file name, 2 width "x" height (empty without a picture), 3 the zoom.
    QString nameText() const { return m_current; }
    QString sizeText() const;
    QString zoomText() const { return m_zoom.percentText(); }

    static QString caption() { return QStringLiteral("图像显示"); }

private:
    QString m_start;
    QString m_current;
    GoodsPicture m_picture;
    PictureZoom m_zoom;
};
