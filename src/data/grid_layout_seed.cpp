/*
 * Holds the designed column layout of each grid whose layout can be saved, as a constant table
 * built once from small column constructors. insertKey writes one grid's columns as cfg_Grid rows
 * numbered in table order. insertAll does that for every grid, in table order. designedColumns
 * turns the same entries into GridColumn values without touching the database. Grid keys match
 * without regard to case everywhere.
 */
#include "data/grid_layout_seed.h"

#include "data/database.h"

#include <QList>

namespace {

// One designed column. Text members are plain C strings that must live as long as the program,
// because the table keeps only the pointers. Members left out in a braced initializer take their
// defaults: no format, no footer, left-aligned, visible.
struct GridColumnSeed {
    const char* field;
    const char* caption;
    int width;
    // Read as Latin-1 wherever it is used, so it must hold ASCII format characters only.
    const char* displayFormat = "";
    // Cast straight to GridColumn::Footer by designedColumns and stored as a number by insertKey,
    // so these codes must keep matching that enum's order.
    int footerType = 0; // 0 none, 1 static text, 2 sum
    // Read as UTF-8, like caption, because it holds the label of the footer row.
    const char* footerValue = "";
    // Cast to GridColumn::Alignment in the same way as footerType, so the same numbering must
    // hold.
    int alignment = 0; // 0 left, 1 centre, 2 right
    bool visible = true;
};

struct GridSeed {
    // insertKey stores the lowered key in any case, and lookups ignore case, so a mixed-case key
    // here would still be found.
    const char* key; // grid key, lower case
    QList<GridColumnSeed> columns;
};

// Kinds of column, so that the tables below read like the designed grids. The display formats
// are the defaults of the custom settings; windows apply the login's formats on top.
GridColumnSeed text(const char* field, const char* caption, int width = 90)
{
    // Plain text: left-aligned, with no format and no footer.
    return {field, caption, width};
}
GridColumnSeed date(const char* field, const char* caption, int width = 80)
{
    // Dates are centred, with no format of their own: the window's date format applies.
    return {field, caption, width, "", 0, "", 1};
}
GridColumnSeed flag(const char* field, const char* caption, int width = 70)
{
    // Same shape as a date column (centred, no format), used for yes/no and status fields.
    return {field, caption, width, "", 0, "", 1};
}
GridColumnSeed money(const char* field, const char* caption, int width = 80)
{
    // Money is right-aligned with thousands separators and two decimals, for example 1234.5 shows
    // as 1,234.50.
    return {field, caption, width, ",0.00", 0, "", 2};
}
GridColumnSeed moneySum(const char* field, const char* caption, int width = 80)
{
    // Same as money, plus a footer that sums the column.
    return {field, caption, width, ",0.00", 2, "", 2};
}
GridColumnSeed quantity(const char* field, const char* caption, int width = 60)
{
    // Quantities are right-aligned and show up to two decimals without trailing zeros, for example
    // 3 shows as 3 and 2.5 as 2.5.
    return {field, caption, width, "0.##", 0, "", 2};
}
GridColumnSeed quantitySum(const char* field, const char* caption, int width = 60)
{
    // Same as quantity, plus a footer that sums the column.
    return {field, caption, width, "0.##", 2, "", 2};
}
// The first column of a grid with sums names the footer row.
GridColumnSeed totalLabel(GridColumnSeed column)
{
    // Takes the column by value and returns the changed copy, so it wraps any column constructor
    // in place. Footer type 1 shows the fixed text below instead of a sum.
    column.footerType = 1;
    column.footerValue = "合计";
    return column;
}

// The columns of a list of repairs with their customers (v_WXrec).
QList<GridColumnSeed> repairListColumns(bool withServicePerson)
{
    // Thirty columns. The first carries the footer label and the four money columns carry sums.
    QList<GridColumnSeed> columns = {
        totalLabel(text("F_client", "顾客姓名", 80)),
          text("F_phone", "固定电话", 95),
          text("F_movePhone", "移动电话", 95),
          text("F_address", "家庭地址", 180),
          text("F_area", "区域", 70),
          text("F_buyAddress", "购买地点", 110),
          text("F_AZemp", "安装人员", 70),
          text("F_FWtype", "服务类别", 80),
          text("F_wxCode", "维修单号", 80),
          text("F_bxFlag", "维修类别", 70),
          text("F_wxStatus", "维修状态", 80),
          text("F_memo1", "故障描述", 150),
          text("F_memo2", "维修派工说明", 150),
          text("F_memo3", "携带配件说明", 150),
          date("F_bxDate", "报修日期"),
          date("F_smTime", "预约上门时间", 95),
          text("F_FWemp", "服务人员", 70),
          text("F_ReasonFlag", "产生维修原因", 95),
          text("F_memo4", "现场故障原因", 150),
          text("F_memo5", "解决办法", 150),
          text("F_memo6", "维修结果", 150),
          text("F_wxInfo", "维修信息", 150),
          text("F_wxOther", "其他", 120),
          moneySum("F_pjtotalPrice", "配件收费金额", 95),
          moneySum("F_fwtotalPrice", "服务费"),
          moneySum("F_sfTotalPrice", "收费总金额", 90),
          text("F_mem", "备注", 150),
          moneySum("F_XZprice", "薪资", 70),
          text("F_XZemp", "薪资录入", 70),
          date("F_xfDate", "修复日期")};
    // Matches the field name exactly and with case, so only the column named F_FWemp goes, leaving
    // 29 columns; the sums are kept.
    if (!withServicePerson)
        columns.removeIf([](const GridColumnSeed& c) { return QLatin1String(c.field) == QLatin1String("F_FWemp"); });
    return columns;
}

// The columns of a list of customer orders with a count F_num at the end (the maintenance
// statistics and the reminders), the installer's wage summed or not.
QList<GridColumnSeed> orderListColumns(const char* numTitle, bool wageSum)
{
    // Returns a fresh list on each call. Only the wage column and the title of the last column
    // vary between callers.
    return {totalLabel(text("F_client", "顾客姓名", 80)),
            text("F_phone", "固定电话", 95),
            text("F_movePhone", "移动电话", 95),
            text("F_address", "家庭地址", 180),
            text("F_area", "区域", 70),
            text("F_buyAddress", "购买地点", 110),
            date("F_buyDate", "购买时间"),
            flag("F_IFsonghuo", "是否送货"),
            date("F_setupDate", "安装时间"),
            text("F_phoneYD", "电话预约", 80),
            text("F_memo1", "派工要求", 150),
            text("F_FWemp", "服务人员", 70),
            wageSum ? moneySum("F_FWprice", "薪资", 70) : money("F_FWprice", "薪资", 70),
            flag("F_status", "状态"),
            text("F_memo2", "顾客意见", 150),
            text("F_PGemp", "派工人员", 70),
            text("F_OperName", "录入人员", 70),
            text("F_FWtype", "服务类型", 80),
            text("F_XSemp", "销售人员", 70),
            text("F_EditEmp", "修改人员", 70),
            text("F_HFemp", "回访人员", 70),
            {"F_num", numTitle, 50, "", 0, "", 2}};
}

// The repair reminders: the repairs with their customers, without the wage columns, and the days
// until the visit.
QList<GridColumnSeed> repairReminderColumns()
{
    // Starts from the full thirty-column repair list, service person included.
    QList<GridColumnSeed> columns = repairListColumns(true);
    // Drops the wage and its entry person by exact field name, leaving 28 columns.
    columns.removeIf([](const GridColumnSeed& c) {
        return QLatin1String(c.field) == QLatin1String("F_XZprice") || QLatin1String(c.field) == QLatin1String("F_XZemp");
    });
    // F_num goes last, after the repair date, for 29 columns, and has the same shape as the F_num
    // of the order lists.
    columns.append({"F_num", "天数", 50, "", 0, "", 2});
    return columns;
}

// Designed columns of every grid whose layout can be saved. A new grid adds its block here
// and, for databases that already exist, an upgrade step that inserts its key.
const QList<GridSeed>& seeds()
{
    // A function-local static, built on the first call and shared by later calls. C++ guarantees
    // that this first build happens once, even across threads. The order of the entries is the
    // order in which insertAll seeds the grids.
    static const QList<GridSeed> all = {
        // Main window: customer list.
        {"clientmain", {text("F_client", "顾客姓名", 80),    text("F_phone", "固定电话", 95),
                        text("F_movePhone", "移动电话", 95), text("F_address", "家庭地址", 180),
                        text("F_area", "区域", 70),          text("F_buyAddress", "购买地点", 110),
                        date("F_buyDate", "购买时间"),       flag("F_IFsonghuo", "是否送货"),
                        date("F_setupDate", "安装时间"),     text("F_phoneYD", "电话预约", 80),
                        text("F_memo1", "派工要求", 150),    text("F_FWemp", "服务人员", 70),
                        money("F_FWprice", "薪资", 70),      flag("F_status", "状态"),
                        text("F_memo2", "顾客意见", 150),    text("F_PGemp", "派工人员", 70),
                        text("F_OperName", "录入人员", 70),  text("F_FWtype", "服务类型", 80),
                        text("F_XSemp", "销售人员", 70),     text("F_EditEmp", "修改人员", 70),
                        text("F_HFemp", "回访人员", 70),     text("F_PStype", "派送类别", 80),
                        text("F_FWtaidu", "服务态度", 80)}},
        // Main window: goods lines of the current order.
        {"detail1",
         {text("F_HPcode", "编号", 70), text("F_HPname", "名称", 120), text("F_pinPai", "品牌", 80),
          text("F_type", "类型", 90), text("F_spec", "规格", 90), text("F_address", "产地", 80),
          text("F_unit", "单位", 45), quantity("F_amount", "数量"), money("F_price", "单价"),
          money("F_totalprice", "金额"), text("F_FPcode", "发票号码", 90), text("F_TMcode", "条码", 110),
          text("F_YZcode", "验证码", 90), text("F_memo1", "备注", 150)}},
        // Main window: return visits of the current order.
        {"detail2",
         {totalLabel(text("F_HFemp", "回访人员", 70)), date("F_HFdate", "回访日期"),
          text("F_memo1", "回访内容", 160), text("F_memo2", "回访事项处理结果", 160),
          text("F_FWtaiDu", "服务态度", 80), flag("F_Addflag", "赠品是否收到", 90),
          text("F_HFitem1", "收费项目一", 90), moneySum("F_HFprice1", "收费金额一"),
          text("F_HFitem2", "收费项目二", 90), moneySum("F_HFprice2", "收费金额 二"),
          text("F_HFitem3", "收费项目三", 90), moneySum("F_HFprice3", "收费金额三"),
          moneySum("F_HFtotalPrice", "合计收费"), text("F_HFitem4", "收费项目四", 90),
          moneySum("F_HFprice4", "收费金额四"), text("F_Hfitem5", "收费项目五", 90),
          moneySum("F_HFprice5", "收费金额五"), text("F_memo3", "收费情况", 150)}},
        // Main window: repair orders of the current order. The second service person is
        // F_FWemp2, the column t_WXrec has for it.
        {"detail3",
         {totalLabel(text("F_FWtype", "服务类别", 80)),
          text("F_wxCode", "维修单号", 80),
          text("F_bxFlag", "维修类别", 70),
          text("F_wxStatus", "维修状态", 80),
          text("F_memo1", "故障描述", 150),
          text("F_memo2", "维护事项及派工说明", 150),
          text("F_memo3", "需携带的配件及工具", 150),
          date("F_bxDate", "报修日期"),
          date("F_smTime", "预约上门时间", 95),
          text("F_FWemp", "服务人员", 70),
          text("F_ReasonFlag", "产生维修原因", 95),
          text("F_memo4", "现场故障原因", 150),
          text("F_memo5", "解决办法", 150),
          text("F_memo6", "维修结果", 150),
          text("F_wxInfo", "维修信息", 150),
          text("F_wxOther", "其他", 120),
          moneySum("F_pjtotalPrice", "配件收费金额", 95),
          moneySum("F_fwtotalPrice", "服务费"),
          moneySum("F_sfTotalPrice", "收费总金额", 90),
          text("F_FWemp2", "服务人员", 70),
          money("F_XZprice", "薪资", 70),
          text("F_mem", "备注", 150),
          date("F_xfDate", "修复日期")}},
        // Goods catalogue: every article with its prices and stock.
        {"goodset",
         {text("F_code", "编号", 60), text("F_name", "名称", 120), text("F_TMcode", "条码", 110),
          text("F_spec", "规格", 90), text("F_type", "类型", 110), text("F_pinPai", "品牌", 70),
          text("F_unit", "单位", 45), text("F_address", "产地", 80), money("F_price1", "价格一"),
          money("F_price2", "价格二"), quantity("F_amount", "库存数量", 70), text("F_BXqi", "保修期", 60),
          text("F_Memo1", "备注", 150)}},
        // Goods picker of the order editor: the catalogue with prices and stock.
        {"dlggoodxz",
         {text("F_code", "编号", 60), text("F_name", "名称", 120), text("F_TMcode", "条码", 110),
          text("F_spec", "规格", 90), text("F_pinPai", "品牌", 70), text("F_unit", "单位", 45),
          text("F_address", "产地", 80), money("F_price1", "预售单价"), money("F_price2", "进货单价"),
          quantity("F_amount", "库存数量", 70), text("F_BXqi", "保修期", 60), text("F_Memo1", "备注", 150)}},
        // Repair management window: the repairs of every customer.
        {"wxrecman", repairListColumns(true)},

        // Statistics windows. Grids with a footer row sum their money and quantity columns.
        {"azgtotaltj",
         {totalLabel(text("F_FWemp", "服务人员", 100)), moneySum("F_XZprice", "薪资", 90),
          {"F_count", "次数", 60, "0", 2, "", 2}}},
        {"azgdetailtj",
         {totalLabel(text("F_FWemp", "服务人员", 70)), date("F_FWdate", "服务时间"), text("F_FWtaidu", "服务态度", 80),
          moneySum("F_xzPrice", "薪资", 70), text("F_client", "顾客姓名", 80), text("F_phone", "固定电话", 95),
          text("F_movePhone", "移动电话", 95), text("F_area", "区域", 70), text("F_address", "家庭地址", 180),
          text("F_buyAddress", "购买地点", 110), text("F_setupPOS", "安装位置", 80)}},
        {"sptotaltj",
         {totalLabel(text("F_HPcode", "编号", 70)), text("F_HPname", "名称", 120), text("F_type", "类型", 110),
          text("F_spec", "规格", 90), text("F_pinPai", "品牌", 70), text("F_address", "产地", 80),
          text("F_unit", "单位", 45), quantitySum("F_amount", "数量"), moneySum("F_totalprice", "金额", 90),
          text("F_buyAddress", "购买地点", 110), text("F_FWtype", "服务类型", 80), flag("F_status", "状态"),
          text("F_FWemp", "服务人员", 70), text("F_XSemp", "销售人员", 70), text("F_setupPos", "安装位置", 80)}},
        {"spdetailtj",
         {totalLabel(text("F_HPcode", "编号", 70)), text("F_HPname", "名称", 120), text("F_type", "类型", 110),
          text("F_spec", "规格", 90), text("F_pinPai", "品牌", 70), quantitySum("F_amount", "数量"),
          money("F_price", "单价"), moneySum("F_totalprice", "金额", 90), text("F_FPcode", "提货票号", 90),
          text("F_TMcode", "确认码", 110), text("F_client", "顾客姓名", 80), text("F_phone", "固定电话", 95),
          text("F_movePhone", "移动电话", 95), text("F_address", "家庭地址", 180), text("F_area", "区域", 70),
          text("F_buyAddress", "购买地址", 110), date("F_buyDate", "购买时间"), date("F_setupDate", "安装时间"),
          text("F_PGemp", "派工人员", 70), text("F_FWemp", "服务人员", 70), money("F_FWprice", "薪资", 70),
          flag("F_status", "状态"), text("F_FWtype", "服务类别", 80), text("F_XSemp", "销售人员", 70),
          text("F_setupPos", "安装位置", 80)}},
        {"fwitemtotaltj", {totalLabel(text("F_HFitem", "回访项目", 240)), moneySum("F_HFprice", "回访金额", 120)}},
        {"fwitemdetailtj",
         {totalLabel(text("F_client", "顾客姓名", 80)), text("F_phone", "固定电话", 95),
          text("F_movePhone", "移动电话", 95), text("F_address", "地址", 180), text("F_area", "区域", 70),
          text("F_buyAddress", "购买地点", 110), date("F_buyDate", "购买日期"), date("F_setupDate", "安装日期"),
          date("F_HFdate", "回访日期"), text("F_HFitem1", "收费项目一", 90), text("F_HFitem2", "收费项目二", 90),
          text("F_HFitem3", "收费项目三", 90), moneySum("F_HFprice1", "收费金额一"), moneySum("F_HFprice2", "收费金额二"),
          moneySum("F_HFprice3", "收费金额三"), moneySum("F_HFtotalprice", "收费合计"), text("F_HFemp", "回访人员", 70),
          text("F_memo1", "回访内容", 160), text("F_memo2", "处理结果", 160), text("F_memo3", "收费情况", 150)}},
        // No footer row.
        {"hfdetailtj",
         {date("F_HFdate", "回访日期"), text("F_memo1", "回访内容", 180), text("F_memo2", "回访事项处理", 180),
          text("F_HFemp", "回访人员", 70), text("F_client", "顾客姓名", 80), text("F_phone", "固定电话", 95),
          text("F_movePhone", "移动电话", 95), text("F_area", "区域", 70), text("F_address", "家庭地址", 180),
          text("F_buyAddress", "购买地点", 110), text("F_FWemp", "服务人员", 70)}},
        {"wxtotaltj",
         {totalLabel(text("F_FWtype", "服务类别", 90)), text("F_BXflag", "维修类别", 70),
          text("F_WXstatus", "维修状态", 90), text("F_FWemp", "服务人员", 70), text("F_reasonFlag", "产生维修原因", 95),
          moneySum("F_PJtotalPrice", "配件收费金额", 95), moneySum("F_FWtotalPrice", "服务费"),
          moneySum("F_SFtotalprice", "收费总金额", 90), moneySum("F_XZprice", "薪资", 70),
          text("F_XZemp", "薪资录入", 70)}},
        // The repair statistics list the repairs as the management window does, with the
        // second service person rather than the first.
        {"wxdetailtj", repairListColumns(false)},
        {"hpjthdetailtj",
         {totalLabel(date("F_editDate", "日    期")), flag("F_flag", "发生类型"), text("F_code", "商品编号", 70),
          text("F_name", "商品名称", 120), text("F_type", "类型", 110), text("F_spec", "规格", 90),
          text("F_pinPai", "品牌", 70), text("F_address", "产地", 80), text("F_unit", "单位", 45),
          money("F_price1", "预售单价"), money("F_price2", "进货单价"), quantitySum("F_amount", "数量"),
          moneySum("F_totalprice", "总价", 90)}},
        // No footer row.
        {"kchpdetailtj",
         {text("F_code", "商品编号", 70), text("F_name", "商品名称", 120), text("F_type", "类型", 110),
          text("F_spec", "规格", 90), text("F_address", "产地", 80), text("F_unit", "单位", 45),
          money("F_price1", "预售单价"), money("F_price2", "进货单价"), quantity("F_amount", "库存总量", 70),
          money("F_totalprice", "库存总价", 90), quantity("F_enter", "进货总量", 70), quantity("F_out", "退货总量", 70),
          quantity("F_sale", "销售总量", 70), money("F_salePrice", "销售总价", 90)}},
        {"bydetailtj", orderListColumns("月份", true)},

        // Business reminders: orders due for installation, repair visits due, served orders due
        // for maintenance. F_num counts days, or months in the maintenance list. The maintenance
        // list can hold every served customer, so it sums nothing: a sum would read it whole.
        {"awokegl1", orderListColumns("天数", true)},
        {"awokegl2", repairReminderColumns()},
        {"awokegl3", orderListColumns("月份", false)},
    };
    // A const reference to the one table: callers read it and never copy or change it.
    return all;
}

} // namespace

namespace GridLayoutSeed {

// Walks the whole table instead of stopping at the first match, so a key listed twice would insert
// both blocks, each numbered from zero. A key that matches no grid inserts nothing and still
// returns true.
bool insertKey(Database& db, const QString& key, QString* error)
{
    for (const GridSeed& grid : seeds()) {
        if (key.compare(QLatin1String(grid.key), Qt::CaseInsensitive) != 0)
            continue;
        // F_Order is the column's place in the designed list: 0 for the first column, 1 for the
        // next, and so on.
        int order = 0;
        for (const GridColumnSeed& s : grid.columns) {
            // One row for each column. The key is stored in lower case and the text members are
            // converted as the struct describes. Every seeded column is marked read-only and the
            // booleans are stored as 0 or 1.
            const bool ok =
                db.insert(QStringLiteral("cfg_Grid"),
                          {{QStringLiteral("F_name"), QString::fromLatin1(grid.key).toLower()},
                           {QStringLiteral("F_FieldName"), QString::fromLatin1(s.field)},
                           {QStringLiteral("F_Caption"), QString::fromUtf8(s.caption)},
                           {QStringLiteral("F_Width"), s.width},
                           {QStringLiteral("F_Visible"), s.visible ? 1 : 0},
                           {QStringLiteral("F_ReadOnly"), 1},
                           {QStringLiteral("F_DisplayFormat"), QString::fromLatin1(s.displayFormat)},
                           {QStringLiteral("F_FooterValue"), QString::fromUtf8(s.footerValue)},
                           {QStringLiteral("F_FooterType"), s.footerType},
                           {QStringLiteral("F_Alignment"), s.alignment},
                           {QStringLiteral("F_Order"), order++}})
                    .has_value();
            // Stops at the first row that fails and reports the database's last error. Rows this
            // call already inserted for the grid are not removed here.
            if (!ok) {
                if (error)
                    *error = db.lastError();
                return false;
            }
        }
    }
    return true;
}

// Builds the same columns insertKey writes, straight from the table and without the database. The
// result is empty for an unknown key.
QList<GridColumn> designedColumns(const QString& key)
{
    QList<GridColumn> columns;
    for (const GridSeed& grid : seeds()) {
        if (key.compare(QLatin1String(grid.key), Qt::CaseInsensitive) != 0)
            continue;
        for (const GridColumnSeed& s : grid.columns) {
            GridColumn column;
            column.fieldName = QString::fromLatin1(s.field);
            column.title = QString::fromUtf8(s.caption);
            column.width = s.width;
            column.visible = s.visible;
            // Matches the F_ReadOnly of 1 that insertKey stores, so a seeded layout and a designed
            // one agree.
            column.readOnly = true;
            column.displayFormat = QString::fromLatin1(s.displayFormat);
            // The numeric codes become enum values by a plain cast, relying on the numbering noted
            // at the struct.
            column.footer = GridColumn::Footer(s.footerType);
            column.footerValue = QString::fromUtf8(s.footerValue);
            column.alignment = GridColumn::Alignment(s.alignment);
            columns << column;
        }
    }
    return columns;
}

// Seeds every grid in table order and stops at the first grid that fails, passing its error
// through. Grids seeded before the failure stay inserted unless the caller's transaction undoes
// them.
bool insertAll(Database& db, QString* error)
{
    for (const GridSeed& grid : seeds()) {
        if (!insertKey(db, QString::fromLatin1(grid.key), error))
            return false;
    }
    return true;
}

} // namespace GridLayoutSeed
