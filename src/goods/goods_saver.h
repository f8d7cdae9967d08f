#pragma once

#include "goods/goods_record.h"

#include <QString>

class Database;
class Messenger;

// How the goods editor (TfrmGoodEdit) was opened: 0 a new article, 1 the list's current one.
enum class GoodsEditMode { New = 0, Edit = 1 };

// What the goods editor's "确定" checks and writes, in this order:
//   1. the code is empty: information codeMissingMessage(), focus the code, nothing written;
//   2. one transaction writes the article: mode 0 inserts it with the stock typed as its opening
//      stock; mode 1 updates the row by F_ID. A code that another article holds by then (another
//      workstation saved first) is silently replaced by the next free one, inside the transaction;
//   3. a failure rolls back and shows error saveFailedMessage(); the editor stays open with its input.
// Texts are stored trimmed. Mode 1 never writes F_amount: the stock changes only through stock
// bookings and completed orders, relative to the stored value, so writing back the stock shown when
// the editor opened would undo a booking made meanwhile on another workstation. It writes the
// picture columns only when the editor changed the picture, for the same reason.
//
// After a save the opener shows its list again positioned on the saved code; the editor closes
// unless continuesAfterSave(), when it takes GoodsStore::newRecord() and focuses 名称.
class GoodsSaver {
public:
    struct Context {
        GoodsEditMode mode = GoodsEditMode::New;
        // Mode 1: the editor loaded or cleared another picture than the stored one.
        bool pictureChanged = false;
        bool fromPicker = false; // opened by the goods picker's "新增商品"
        bool continuous = false; // "连续新增" ticked (shown in mode 0 only)
    };
    enum class Outcome { Saved, Refused, Failed };
    struct Result {
        Outcome outcome = Outcome::Failed;
        GoodsRecord::Field focus = GoodsRecord::Field::None; // the control to focus after a refusal
        QString code;                                        // the code the article was stored under
        qint64 id = 0;                                       // its F_ID
    };

    GoodsSaver(Database& db, Messenger& messenger);

    // `record` holds the editor's values (mode 1: with the F_ID it was loaded from); on success it
    // holds what was stored: trimmed texts, the final code and the F_ID.
    Result save(const Context& context, GoodsRecord& record);

    static bool continuesAfterSave(const Context& context)
    {
        return context.mode == GoodsEditMode::New && context.continuous && !context.fromPicker;
    }

    // Window captions: the editor's designed caption, then the one each mode sets.
    static QString caption() { return QStringLiteral("商品档案资料编辑"); }
    static QString caption(GoodsEditMode mode)
    {
        return mode == GoodsEditMode::New ? QStringLiteral("商品档案信息 - 新增")
                                          : QStringLiteral("商品档案信息 - 修改");
    }
    static QString codeMissingMessage() { return QStringLiteral("当前商品编号不能为空！"); }
    static QString saveFailedMessage() { return QStringLiteral("保存失败，请检测数据库连接！"); }
    // Code list types of the brand and unit lists ("增加商品品牌", "增加单位资料" add to them).
    static QString brandCodeType() { return QStringLiteral("pinpai"); }
    static QString unitCodeType() { return QStringLiteral("unit"); }

private:
    bool write(const Context& context, GoodsRecord& record, const QString& code, QString* error);

    Database& m_db;
    Messenger& m_messenger;
};
