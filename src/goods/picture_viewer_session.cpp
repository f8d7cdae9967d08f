/*
 * PictureViewerSession keeps the viewer's start and current file names, picture and zoom. open()
 * and load() read files through GoodsPictures::readFile and change state only on a successful
 * read. A missing file resets only the zoom and a damaged one only shows an error. clear() drops
 * the picture and the current name but never the start name, so result(false) still returns it.
 */
#include "goods/picture_viewer_session.h"

#include "data/messenger.h"

#include <QFileInfo>

PictureViewerSession::PictureViewerSession(const QString& startName, const GoodsPicture& picture)
    : m_start(startName), m_current(startName), m_picture(picture)
{
}

void PictureViewerSession::open(Messenger& messenger)
{
    // A stored article remembers only the file's name; looking that up in whatever folder the
    // program runs in could show a stranger's file.
    if (QFileInfo(m_start).isAbsolute())
        load(m_start, messenger);
}

PictureViewerSession::Load PictureViewerSession::load(const QString& path, Messenger& messenger)
{
    GoodsPicture read;
    switch (GoodsPictures::readFile(path, &read)) {
    case GoodsPictures::ReadStatus::Missing:
        // The picture and file name stay as they were.
        m_zoom.reset();
        return Load::Missing;
    case GoodsPictures::ReadStatus::Damaged:
        // The message is shown and even the zoom is left unchanged.
        messenger.error(GoodsPictures::readErrorMessage(path));
        return Load::Damaged;
    case GoodsPictures::ReadStatus::Read:
        break;
    }
    // The picture and name are replaced only after a complete read.
    m_picture = read;
    m_current = path;
    m_zoom.reset();
    return Load::Loaded;
}

void PictureViewerSession::clear()
{
    // The zoom is left as it is; m_start is untouched, so cancelling still returns the start name.
    m_picture = {};
    m_current.clear();
}

QString PictureViewerSession::sizeText() const
{
    if (m_picture.isNull())
        return {};
    return QStringLiteral("%1x%2").arg(m_picture.image.width()).arg(m_picture.image.height());
}
