#pragma once

#include <QString>

class RecordSet;

// What the goods editor needs from the window that opened it: the catalogue window or the goods
// picker.
class GoodsEditorOpener {
public:
    virtual ~GoodsEditorOpener() = default;

    // The list of articles (with F_ID) the editor's record navigator moves through, standing on
    // the article to change; null when there is none (the picker adds new articles only).
    virtual RecordSet* goodsList() = 0;
    // After a save: the list read again, standing on the article stored under the code.
    virtual void reloadGoods(const QString& code) = 0;
};
