#pragma once

#include <QByteArray>
#include <QString>

// One article of the catalogue (a t_goods row) as the goods editor shows and saves it. F_suppler is
// in the row too, but nothing edits it and a save leaves it as it is.
struct GoodsRecord {
    // Controls of the editor a save may put the focus on.
    enum class Field { None, Code, Name };

    qint64 id = 0;          // F_ID; 0 for an article not stored yet
    QString code;           // F_code, six digits, never typed            edtCode    "编    号："
    QString name;           // F_name                                      edtName    "名    称："
    QString tmCode;         // F_TMcode, barcode                           edtTMcode  "条    码："
    QString type;           // F_type, a goods-type path                   edttype    "类    型："
    QString spec;           // F_spec                                      edtSpec    "规    格："
    QString pinPai;         // F_pinPai, brand                             cbbPinPai  "品    牌："
    double price1 = 0;      // F_price1, selling price                     cePrice1   "价 格 一："
    double price2 = 0;      // F_price2, purchase price                    cePrice2   "价 格 二："
    QString unit;           // F_unit                                      cbbUnit    "计量单位："
    QString address;        // F_address, place of origin                  edtAddress "产    地："
    double amount = 0;      // F_amount, stock; typed only for a new one   rceAmount  "库存数量："
    QString bxQi;           // F_BXqi, warranty period                     edtBXqi    "保 修 期："
    QString memo1;          // F_Memo1                                     Memo1      "备注信息："
    bool withdrawn = false; // F_useFlag, withdrawn                         cbUseFlag  "停 用"
    QByteArray picture;     // F_goodImage, encoded as imagePath's extension says; empty for none
    QString imagePath;      // F_imagePath, a file name without folder

    // The same article with every text trimmed of blanks at both ends.
    GoodsRecord trimmed() const;
    bool operator==(const GoodsRecord&) const = default;
};
