#include "goods/goods_record.h"

GoodsRecord GoodsRecord::trimmed() const
{
    GoodsRecord r = *this;
    // The picture's file name is kept exactly: it is a name on disk, not typed text.
    for (QString* text :
         {&r.code, &r.name, &r.tmCode, &r.type, &r.spec, &r.pinPai, &r.unit, &r.address, &r.bxQi, &r.memo1})
        *text = text->trimmed();
    return r;
}
