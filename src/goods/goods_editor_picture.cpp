/*
 * Holds the goods editor's picture between loading a record and saving it: the stored bytes and
 * image name, the decoded image, the file name last taken, a note about scaling and whether
 * anything changed. load() starts over from a record, clear() and afterViewer() change the state
 * and set the changed flag, and applyTo() writes the bytes and the name back into a record.
 */
#include "goods/goods_editor_picture.h"

#include "data/messenger.h"
#include "goods/goods_record.h"

void GoodsEditorPicture::load(const GoodsRecord& record)
{
    *this = GoodsEditorPicture();
    m_bytes = record.picture;
    m_imagePath = record.imagePath;
    // Bytes that do not decode under the stored name are kept, but the image stays null and the
    // remembered name stays empty, so a viewer that then returns an empty name counts as
    // Unchanged.
    if (const auto image = GoodsPictures::fromStored(record.picture, record.imagePath)) {
        m_image = *image;
        m_remembered = record.imagePath;
    }
}

void GoodsEditorPicture::clear()
{
    m_bytes.clear();
    m_imagePath.clear();
    m_image = QImage();
    m_remembered.clear();
    m_note.clear();
    m_changed = true;
}

GoodsEditorPicture::Change GoodsEditorPicture::afterViewer(const QString& returnedName,
                                                           const GoodsPicture& viewerPicture,
                                                           Messenger& messenger)
{
    if (returnedName == m_remembered)
        return Change::Unchanged;
    if (returnedName.isEmpty()) {
        clear();
        return Change::Cleared;
    }
    GoodsPicture picture = viewerPicture;
    // The viewer's picture is reused only when it holds that very file; otherwise the file is
    // decoded again, and Missing and Damaged both end in the same read error.
    if (picture.isNull() || picture.fileName != returnedName) {
        switch (GoodsPictures::readFile(returnedName, &picture)) {
        case GoodsPictures::ReadStatus::Read:
            break;
        case GoodsPictures::ReadStatus::Missing:
        case GoodsPictures::ReadStatus::Damaged:
            messenger.error(GoodsPictures::readErrorMessage(returnedName));
            return Change::Unchanged;
        }
    }
    const GoodsPictures::Stored stored = GoodsPictures::forStorage(picture);
    // forStorage() leaves the bytes empty for a null picture or a failed JPEG encoding, and that
    // is reported like an unreadable file.
    if (stored.bytes.isEmpty()) {
        messenger.error(GoodsPictures::readErrorMessage(returnedName));
        return Change::Unchanged;
    }
    m_bytes = stored.bytes;
    m_imagePath = stored.imagePath;
    m_image = stored.image;
    m_remembered = returnedName;
    m_note = GoodsPictures::scaledDownNote(stored);
    m_changed = true;
    return Change::Replaced;
}

void GoodsEditorPicture::applyTo(GoodsRecord& record) const
{
    record.picture = m_bytes;
    record.imagePath = m_imagePath;
}

GoodsPicture GoodsEditorPicture::viewerPicture() const
{
    // The format comes from the suffix of the stored name, while the name handed to the viewer is
    // the remembered file name.
    return {m_image, m_bytes, GoodsPictures::formatOf(m_imagePath), m_remembered};
}
