#pragma once

#include "goods/goods_picture.h"

#include <QByteArray>
#include <QImage>
#include <QString>

class Messenger;
struct GoodsRecord;

// The picture of the goods editor ("图片：", hint "最佳大小：(150*110)") and its remembered file name.
//   - load(): on opening in mode 1 and on each navigator move; the stored picture is shown when its
//     F_imagePath names a format read here, and that name is remembered. Bytes under another name
//     are not shown but kept: the save writes the picture columns only after a change.
//   - "载入图片" (also a double-click on the picture and its context menu) opens the picture viewer
//     (PictureViewerSession) with viewerPicture() and rememberedName(); afterViewer() takes what it
//     returns.
//   - "清空显示": clear().
//   - "确定": applyTo() the record and GoodsSaver::Context::pictureChanged = changed().
class GoodsEditorPicture {
public:
    enum class Change { Unchanged, Replaced, Cleared };

    void load(const GoodsRecord& record);
    void clear();

    // The viewer returned `returnedName`. The same name as remembered (compared exactly): nothing
    // changes. An empty one: the picture and the name are cleared. Another: that file becomes the
    // picture as GoodsPictures::forStorage() keeps it (the viewer's picture when it holds that file,
    // else the file read again; a file that cannot be read is reported and changes nothing).
    Change afterViewer(const QString& returnedName, const GoodsPicture& viewerPicture, Messenger& messenger);

    // Sets F_goodImage and F_imagePath of the record from the picture.
    void applyTo(GoodsRecord& record) const;

    bool changed() const { return m_changed; }
    const QImage& image() const { return m_image; }
    QString rememberedName() const { return m_remembered; }
    GoodsPicture viewerPicture() const;
    // For the status bar after a change: what happened to a large picture, or empty.
    QString note() const { return m_note; }

private:
    QByteArray m_bytes;
    QString m_imagePath;
    QImage m_image;
    QString m_remembered;
    QString m_note;
    bool m_changed = false;
};
