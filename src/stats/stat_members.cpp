/*
 * Builds, once, the fixed table of statistics members that the frame reads, and answers lookups
 * into it. Small factory helpers turn literals into StatFilter and StatDateRange values; further
 * helpers take a copy, change one or two fields and return it, so they nest, as in
 * pickOnly(codeCombo(...)). Family helpers (wage, goods, charge, repair) fill the settings and
 * panel that two members share, and buildMembers then gives each member its identity, its own
 * differences and its query builder, appending them in menu order. all() builds the list on its
 * first call and returns the same list afterwards, so the pointers that find() and byAction()
 * return stay valid for the program's life.
 */
#include "stats/stat_members.h"

#include "stats/stat_queries.h"

namespace {

using Control = StatFilter::Control;
using Match = StatFilter::Match;
// Short names for the two match kinds that every filter in this table uses.
constexpr Match kContains = Match::Contains;
constexpr Match kStartsWith = Match::StartsWith;

// Base of the filter builders: one column, text-box control. Labels are read as UTF-8 because they
// hold Chinese text and padding spaces; object and column names are ASCII identifiers, so they are
// read as Latin-1.
StatFilter textBox(const char* label, const char* object, const char* column, Match match)
{
    StatFilter f;
    f.label = QString::fromUtf8(label);
    f.objectName = QString::fromLatin1(object);
    f.control = Control::TextBox;
    f.columns = {QString::fromLatin1(column)};
    f.match = match;
    return f;
}

// The same filter as a text box with only the control changed; codeType stays at its default, so
// no code list is named for it.
StatFilter freeCombo(const char* label, const char* object, const char* column, Match match)
{
    StatFilter f = textBox(label, object, column, match);
    f.control = Control::FreeCombo;
    return f;
}

// An editable drop-down filled from a code list each time it receives focus.
StatFilter codeCombo(const char* label, const char* object, const char* type, const char* column, Match match)
{
    StatFilter f = textBox(label, object, column, match);
    f.control = Control::CodeCombo;
    // The code-list kind the items are read from, passed exactly as written; members spell the
    // same kind in different letter cases, such as "FWtype" and "fwtype".
    f.codeType = QString::fromLatin1(type);
    return f;
}

// The repair statistics read every row of the list ("select f_name ... and F_name <> ''").
StatFilter everyName(StatFilter f)
{
    f.distinctList = false;
    return f;
}

StatFilter pickOnly(StatFilter f)
{
    // Only the control changes; the codeType, columns and match set by the inner builder are kept,
    // which is why pickOnly always wraps a codeCombo here.
    f.control = Control::PickCombo;
    return f;
}

StatFilter fixedCombo(const char* label, const char* object, const QStringList& items, const char* column,
                      Match match)
{
    StatFilter f = textBox(label, object, column, match);
    f.control = Control::FixedCombo;
    // The drop-down offers exactly these items; unlike codeCombo, no code-list kind is set.
    f.items = items;
    return f;
}

// The three order states shared by the goods, charge and maintenance panels. There is no "all"
// item here, unlike the wage status radio group.
StatFilter status(const char* column)
{
    return fixedCombo("状    态：", "cbbStatus", {QStringLiteral("未服务"), QStringLiteral("正在服务"), QStringLiteral("已服务")},
                      column, kStartsWith);
}

StatFilter treeText(const char* label, const char* object, const char* button, TreeKind tree, const char* column,
                    Match match)
{
    StatFilter f = textBox(label, object, column, match);
    f.control = Control::TreeText;
    f.tree = tree;
    // The name of the tree button the frame wires to the tree picker, next to the text box named
    // by `object`.
    f.buttonName = QString::fromLatin1(button);
    return f;
}

StatFilter buyAddress(const char* column)
{
    // Purchase place, picked from the purchase-place tree and matched by containment. The repair
    // panel uses a plain text box under the same label instead.
    return treeText("购买地点：", "edtBuyAddress", "sbBuyAddress", TreeKind::PurchasePlace, column, kContains);
}

StatFilter onRepairs(StatFilter f, const char* repairColumn)
{
    // The filter's own order column stays first in `columns`; this adds the matching repair-table
    // column as a separate field.
    f.repairColumn = QString::fromLatin1(repairColumn);
    return f;
}

StatDateRange range(const char* label, const char* column, const char* fromName = "dtpFromDate",
                    const char* toName = "dtpToDate", bool startsTicked = true)
{
    // The defaults fit a window's first (or only) range: pickers dtpFromDate/dtpToDate, ticked on
    // opening. A second or third range on the same window must pass other picker names, as
    // repairMember does.
    StatDateRange r;
    r.label = QString::fromUtf8(label);
    r.fromName = QString::fromLatin1(fromName);
    r.toName = QString::fromLatin1(toName);
    r.column = QString::fromLatin1(column);
    r.startsTicked = startsTicked;
    return r;
}

// Period print-line prefixes. The wage, goods and charge members use the installation one; visits
// and repairs use the statistic one.
const QString kInstallationLine = QStringLiteral("安装日期：自 ");
const QString kStatisticLine = QStringLiteral("统计日期：自 ");

StatMember identity(const char* window, const char* caption, const char* action, const char* actionCaption,
                    const char* gridKey, const char* templateFile, const char* exportTitle)
{
    // Only the identity fields are set. Everything else keeps the StatMember defaults (no print
    // line, no gating, footer on, build null) until the caller changes it, so a member whose build
    // is never set stays unavailable.
    StatMember m;
    m.windowName = QString::fromLatin1(window);
    m.caption = QString::fromUtf8(caption);
    m.action = QString::fromLatin1(action);
    m.actionCaption = QString::fromUtf8(actionCaption);
    m.gridKey = QString::fromLatin1(gridKey);
    m.templateFile = QString::fromLatin1(templateFile);
    m.exportTitle = QString::fromUtf8(exportTitle);
    return m;
}

void periodLine(StatMember& m, const QString& prefix)
{
    // Both fields are set together, because a Period line prints printPrefix in front of the first
    // range's dates.
    m.printLine = StatMember::PrintLine::Period;
    m.printPrefix = prefix;
}

// --- the wage statistics: one filter panel over orders (c) and repairs (wx)
QList<StatFilter> wageFilters()
{
    // Both wage members call this and get separate copies of the list. Every filter names an order
    // column (c.); only the staff and attitude filters also name a repair column (wx.) through
    // onRepairs.
    return {textBox("顾客姓名：", "edtClient", "c.F_client", kContains),
            textBox("固定电话：", "edtPhone", "c.F_phone", kContains),
            textBox("移动电话：", "edtMovePhone", "c.F_movePhone", kContains),
            pickOnly(codeCombo("区    域：", "cbbArea", "area", "c.F_area", kStartsWith)),
            textBox("家庭地址：", "edtAddress", "c.F_Address", kContains),
            buyAddress("c.F_buyAddress"),
            onRepairs(pickOnly(codeCombo("服务人员：", "cbbFWemp", "fwemp", "c.F_FWemp", kStartsWith)), "wx.F_FWemp"),
            // The detail window's attitude box had no list and so could never filter; both
            // windows offer the attitude list.
            onRepairs(pickOnly(codeCombo("服务态度：", "cbbFWtaidu", "fwtaidu", "c.F_FWtaidu", kStartsWith)),
                      "wx.F_FWtaidu")};
}

StatChoice wageStatus()
{
    // items, values and repairValues are parallel by index. For example, index 1 pairs c.F_status
    // "正在服务" with wx.F_WXflag 1, and the last item ("全  部") carries a null in both value lists.
    StatChoice c;
    c.name = QStringLiteral("状态");
    c.objectName = QStringLiteral("RadioGroup1");
    c.items = {QStringLiteral("未服务"), QStringLiteral("正在服务"), QStringLiteral("已服务"), QStringLiteral("全  部")};
    c.columns = 4;
    c.initial = 0;
    c.column = QStringLiteral("c.F_status");
    c.values = {QStringLiteral("未服务"), QStringLiteral("正在服务"), QStringLiteral("已服务"), QVariant()};
    c.repairColumn = QStringLiteral("wx.F_WXflag");
    c.repairValues = {0, 1, 2, QVariant()};
    return c;
}

StatMember wageMember(StatMember m)
{
    periodLine(m, kInstallationLine);
    // Kind 1 is the login's money format, applied to this one price column.
    m.columnFormats = {{QStringLiteral("f_xzprice"), 1}};
    m.gating = true;
    // The one served-time range names the order's setup date and, through repairColumn, the
    // repair's on-site time.
    StatDateRange served = range("服务时间：", "c.F_setupDate");
    served.repairColumn = QStringLiteral("wx.F_SMtime");
    m.ranges = {served};
    m.filters = wageFilters();
    m.choices = {wageStatus()};
    return m;
}

// --- goods installed: the detail and the summary share their panel
QList<StatFilter> goodsFilters(const StatFilter& setupPosition)
{
    // The setup-position filter comes first and is the only part that differs between the two
    // goods members: the summary passes a code-list combo, the detail a free combo.
    return {setupPosition,
            codeCombo("区    域：", "cbbArea", "area", "c.F_area", kStartsWith),
            textBox("商品编号：", "edtHPcode", "hp.F_HPcode", kContains),
            textBox("商品名称：", "edtHPname", "hp.F_HPname", kContains),
            treeText("商品类型：", "edtType", "sbGoodType", TreeKind::GoodsType, "hp.F_type", kStartsWith),
            codeCombo("商品品牌：", "cbbPinpai", "pinpai", "hp.F_pinpai", kContains),
            textBox("商品规格：", "edtSpec", "hp.F_spec", kContains),
            buyAddress("c.F_buyAddress"),
            codeCombo("服务人员：", "cbbFWemp", "fwemp", "c.F_FWemp", kStartsWith),
            codeCombo("派工人员：", "cbbPGemp", "pgemp", "c.F_PGemp", kStartsWith),
            status("c.F_status"),
            codeCombo("服务类别：", "cbbFWtype", "FWtype", "c.F_FWtype", kStartsWith)};
}

StatMember goodsMember(StatMember m, const StatFilter& setupPosition)
{
    periodLine(m, kInstallationLine);
    // One grid-wide format of kind 1 (money), with no per-column formats.
    m.gridFormatKind = 1;
    m.gating = true;
    m.ranges = {range("安装日期：", "c.F_setupDate")};
    m.filters = goodsFilters(setupPosition);
    return m;
}

// --- return-visit charges: the summary's panel; the detail adds the item box in the middle
QList<StatFilter> chargeFilters(const StatFilter& item, int itemPosition)
{
    // The eight filters shared by both charge members; the item box is inserted at the caller's
    // position.
    QList<StatFilter> filters = {codeCombo("区    域：", "cbbArea", "area", "c.F_area", kStartsWith),
                                 // The order's return-visit staff, not the visit's.
                                 codeCombo("回访人员：", "cbbHFemp", "HFemp", "c.F_HFemp", kStartsWith),
                                 codeCombo("服务态度：", "cbbFWtaidu", "fwtaidu", "hf.F_FWtaidu", kContains),
                                 buyAddress("c.F_buyAddress"),
                                 codeCombo("服务人员：", "cbbFWemp", "fwemp", "c.F_FWemp", kStartsWith),
                                 codeCombo("派工人员：", "cbbPGemp", "pgemp", "c.F_PGemp", kStartsWith),
                                 status("c.F_status"),
                                 codeCombo("服务类别：", "cbbFWtype", "FWtype", "c.F_FWtype", kStartsWith)};
    // QList::insert at the list's length appends. So position 8 puts the item box last (the
    // summary), while position 3 puts it after area, return-visit staff and attitude, before
    // purchase place (the detail).
    filters.insert(itemPosition, item);
    return filters;
}

// --- repairs: the detail and the summary share their panel
QList<StatFilter> repairFilters()
{
    StatFilter parts = everyName(codeCombo("配件名称：", "cbbPJname", "pjname", "p.F_name", kContains));
    // A repair is kept when any of its parts lines has the name.
    parts.within = QStringLiteral("F_WXcode IN (SELECT p.F_WXcode FROM t_PJdetail p WHERE %1)");
    // Columns here carry no table alias, unlike the other panels. Some labels lack a trailing
    // colon ("报修故障描述"); filterIndex ignores padding and colons, so a lookup by the plain label
    // still finds them.
    return {textBox("顾客姓名：", "edtClient", "F_client", kContains),
            textBox("固定电话：", "edtPhone", "F_phone", kContains),
            textBox("移动电话：", "edtMovePhone", "F_movePhone", kContains),
            pickOnly(codeCombo("区    域：", "cbbArea", "area", "F_area", kContains)),
            textBox("家庭地址：", "edtAddress", "F_Address", kContains),
            textBox("购买地点：", "edtBuyAddress", "F_buyAddress", kContains),
            everyName(codeCombo("安装人员：", "cbbAZemp", "fwemp", "F_FWemp", kStartsWith)),
            everyName(codeCombo("服务类别：", "cbbFWtype", "fwtype", "F_FWtype", kStartsWith)),
            textBox("报修故障描述", "edtMemo1", "F_memo1", kContains),
            textBox("维修派工说明", "edtMemo2", "F_memo2", kContains),
            textBox("携带配件说明", "edtMemo3", "F_memo3", kContains),
            fixedCombo("产生维修原因：", "cbbReasonFlag", {QStringLiteral("产品原因"), QStringLiteral("用户原因")},
                       "F_reasonFlag", kStartsWith),
            textBox("现场故障分析", "edtMemo4", "F_memo4", kContains),
            textBox("解决办法：", "edtMemo5", "F_memo5", kContains),
            textBox("维修结果：", "edtMemo6", "F_memo6", kContains),
            freeCombo("维护信息：", "cbbWXinfo", "F_WXinfo", kContains),
            textBox("其    他：", "edtWXother", "F_WXother", kContains),
            parts,
            freeCombo("派工人员：", "cbbPGemp", "F_PGemp", kStartsWith),
            freeCombo("回访人员：", "cbbHFemp", "F_HFemp", kStartsWith),
            everyName(codeCombo("服务人员：", "cbbFWemp", "fwemp", "F_FWemp2", kStartsWith)),
            freeCombo("服务态度：", "cbbFWtaidu", "F_FWtaidu", kContains)};
}

QList<StatChoice> repairChoices()
{
    StatChoice state;
    state.name = QStringLiteral("维修状态");
    state.objectName = QStringLiteral("RadioGroup1");
    // Display items; values below pair with them by index, so "全    部" (index 0) carries null and
    // the next three map to F_WXflag 0, 1 and 2. This is the reverse placement of "all" compared
    // with wageStatus.
    state.items = {QStringLiteral("全    部"), QStringLiteral("未 服 务"), QStringLiteral("正在服务"),
                   QStringLiteral("已 服 务")};
    state.columns = 4;
    state.initial = 0;
    state.column = QStringLiteral("F_WXflag");
    state.values = {QVariant(), 0, 1, 2};

    // A window just opened lists repairs in warranty only.
    StatChoice warranty;
    warranty.name = QStringLiteral("维修类别");
    warranty.objectName = QStringLiteral("RadioGroup2");
    warranty.items = {QStringLiteral("全  部"), QStringLiteral("保  内"), QStringLiteral("保  外")};
    warranty.columns = 3;
    warranty.initial = 1;
    warranty.column = QStringLiteral("F_BXflag");
    // The values have no padding spaces, unlike the display items ("保  内" shows, "保内" is the
    // value).
    warranty.values = {QVariant(), QStringLiteral("保内"), QStringLiteral("保外")};
    return {state, warranty};
}

StatMember repairMember(StatMember m)
{
    // Repair members print a statistic-date line, use grid format kind 2 (quantity), and turn on
    // the memo guard, so a title click on a "mem" column only flips the marker.
    periodLine(m, kStatisticLine);
    m.gridFormatKind = 2;
    m.memoGuard = true;
    // Only the report-date range starts ticked. The on-site and repair-date ranges start unticked
    // and use their own picker names, passed as written ("dtpfromDate1" with a lower-case f).
    m.ranges = {range("报修日期：", "F_bxDate"),
                range("上门时间：", "F_SMtime", "dtpfromDate1", "dtpToDate1", false),
                range("维修日期：", "F_XFdate", "dtpFromDate2", "dtpToDate2", false)};
    m.filters = repairFilters();
    m.choices = repairChoices();
    return m;
}

QList<StatMember> buildMembers()
{
    // Append order here is the order of all() and of the statistics menu. Each helper returns a
    // member without a builder, so every member sets `build` right after its helper call.
    QList<StatMember> members;

    // The two wage members share everything through wageMember and differ only in identity and
    // builder.
    StatMember wageTotal = wageMember(identity("TfrmAZGtotalTj", "安装送货薪资汇总统计列表", "Action403",
                                               "安装送货薪资汇总", "AZGtotalTJ", "frAZGtotalTj.frf",
                                               "安装工薪资汇总统计列表"));
    wageTotal.build = StatQueries::wageTotals;
    members << wageTotal;
    StatMember wageDetail = wageMember(identity("TfrmAZGdetailTj", "安装送货薪资明细统计列表", "Action404",
                                                "安装送货薪资明细", "AZGdetailTJ", "frAZGdetailTJ.frf",
                                                "安装工薪资明细统计列表"));
    wageDetail.build = StatQueries::wages;
    members << wageDetail;

    // The summary's setup-position box is a code-list combo; the detail's, further down, is a free
    // combo.
    StatMember goodsTotal = goodsMember(identity("TfrmSPtotalTj", "商品安装汇总统计列表", "Action405", "商品安装汇总统计",
                                                 "sptotaltj", "frSPtotalTj.frf", "商品安装汇总统计列表"),
                                        codeCombo("安装位置：", "cbbSetupPos", "setuppos", "c.F_setupPos", kStartsWith));
    goodsTotal.build = StatQueries::goodsInstalledTotals;
    members << goodsTotal;

    StatMember goodsDetail =
        goodsMember(identity("TfrmSPdetailTj", "商品安装明细统计列表", "Action406", "商品安装明细统计", "spdetailtj",
                             "frSPdetailTj.frf", "商品安装明细统计列表"),
                    freeCombo("安装位置：", "cbbSetupPos", "c.F_setupPos", kStartsWith));
    goodsDetail.build = StatQueries::goodsInstalled;
    members << goodsDetail;

    // The export titles of the two charge windows are the wage windows' ones, as delivered.
    StatMember chargeTotal = identity("TfrmFWitemTotalTJ", "服务项目收费汇总统计列表", "Action407", "服务项目收费汇总",
                                      "fwitemtotaltj", "frFWitemTotalTj.frf", "安装工薪资汇总统计列表");
    periodLine(chargeTotal, kInstallationLine);
    // Money format on the visit price column only, with no grid-wide kind.
    chargeTotal.columnFormats = {{QStringLiteral("f_hfprice"), 1}};
    chargeTotal.gating = true;
    // Labelled as installation dates, the range restricts the visit date.
    chargeTotal.ranges = {range("安装日期：", "hf.F_HFdate")};
    // The item box restricts the summed item rows, after the five slots are taken apart.
    chargeTotal.filters =
        chargeFilters(codeCombo("回访项目：", "cbbHFitem", "HFitem", "F_HFitem", kContains), 8);
    chargeTotal.build = StatQueries::chargeTotals;
    members << chargeTotal;

    StatMember chargeDetail = identity("TfrmFWitemDetailTJ", "服务项目收费明细统计列表", "Action408", "服务项目收费明细",
                                       "FWitemDetailTJ", "fritemdetailTj.frf", "安装工薪资明细统计列表");
    periodLine(chargeDetail, kInstallationLine);
    chargeDetail.gridFormatKind = 2;
    chargeDetail.gating = true;
    chargeDetail.ranges = {range("回访日期：", "hf.F_HFdate")};
    // The column given here is replaced at once by the five slot columns below; only the label,
    // object, code list and match are kept from the builder call.
    StatFilter item = codeCombo("回访项目：", "cbbHFitem", "HFitem", "hf.F_HFitem1", kContains);
    // Any of the five charge slots may hold the item.
    item.columns = {QStringLiteral("hf.F_HFitem1"), QStringLiteral("hf.F_HFitem2"), QStringLiteral("hf.F_HFitem3"),
                    QStringLiteral("hf.F_HFitem4"), QStringLiteral("hf.F_HFitem5")};
    // Position 3 places the item box after area, return-visit staff and attitude.
    chargeDetail.filters = chargeFilters(item, 3);
    chargeDetail.build = StatQueries::visitCharges;
    members << chargeDetail;

    StatMember visits = identity("TfrmHFdetailTj", "顾客回访记录统计列表", "Action409", "售后回访查询统计",
                                 "hfdetailtj", "frHFdetailTj.frf", "顾客回访记录统计列表");
    // Visits print a statistic-date line, have no grid format kind and show no footer row. The
    // phone boxes match by start here, while the wage panel matches phones by containment.
    periodLine(visits, kStatisticLine);
    visits.gating = true;
    visits.footer = false;
    visits.ranges = {range("回访日期：", "hf.F_HFdate")};
    visits.filters = {codeCombo("区    域：", "cbbArea", "area", "c.F_area", kStartsWith),
                      textBox("顾客名称：", "edtclient", "c.F_client", kContains),
                      textBox("固定电话：", "edtPhone", "c.F_phone", kStartsWith),
                      textBox("移动电话：", "edtMovePhone", "c.F_MovePhone", kStartsWith),
                      codeCombo("服务人员：", "cbbFWemp", "fwemp", "c.F_FWemp", kStartsWith),
                      textBox("家庭地址：", "edtAddress", "c.F_address", kContains),
                      buyAddress("c.F_buyAddress"),
                      everyName(codeCombo("回访人员：", "cbbHFemp", "hfemp", "hf.F_HFemp", kStartsWith)),
                      textBox("回访内容：", "edtMemo1", "hf.F_memo1", kContains),
                      textBox("回访事项处理：", "edtMemo2", "hf.F_memo2", kContains)};
    visits.build = StatQueries::visits;
    members << visits;

    // The two repair members share panel, choices and settings through repairMember. Only the
    // detail colours its rows by repair state, and both use the same export title.
    StatMember repairTotal = repairMember(identity("TfrmWXtotalTJ", "售后维修配件汇总统计", "Action410",
                                                   "售后维修配件汇总", "wxtotaltj", "frWXtotalTj.frf",
                                                   "产品附件查询统计列表"));
    repairTotal.build = StatQueries::repairTotals;
    members << repairTotal;

    StatMember repairDetail = repairMember(identity("TfrmWXdetailTj", "售后维修配件明细统计", "Action411",
                                                    "售后维修配件明细", "wxdetailtj", "frWXdetailTj.frf",
                                                    "产品附件查询统计列表"));
    repairDetail.rowColours = StatMember::RowColours::RepairState;
    repairDetail.build = StatQueries::repairs;
    members << repairDetail;

    StatMember movements = identity("TfrmHpJTHdetailTJ", "商品进退货明细统计", "Action412", "商品进退货明细表",
                                    "HpJTHdetailTJ", "frHpJTHdetailTJ.frf", "商品进退货明细统计");
    // No date range, no print line and no toolbar gating: the buttons start enabled. Kind 3
    // (price) is grid-wide, and rows with a negative F_amount turn red.
    movements.gridFormatKind = 3;
    movements.memoGuard = true;
    movements.rowColours = StatMember::RowColours::NegativeQuantity;
    movements.filters = {textBox("商品编号：", "edtSPcode", "g.F_code", kContains),
                         textBox("商品名称：", "edtSPname", "g.F_Name", kContains),
                         treeText("货品类型：", "edtSPtype", "sbSPtype", TreeKind::GoodsType, "g.F_type", kContains),
                         codeCombo("品    牌：", "cbbSPpinpai", "pinpai", "g.F_pinPai", kStartsWith)};
    // 4 (a sale taken back) is shown although nothing computes it.
    movements.valueWords = {{QStringLiteral("F_flag"),
                             {{1, QStringLiteral("进货")}, {2, QStringLiteral("退货")}, {3, QStringLiteral("销售")},
                              {4, QStringLiteral("销退")}}}};
    movements.build = StatQueries::stockMovements;
    members << movements;

    StatMember stock = identity("TfrmKCHPdetailTJ", "库存商品查询汇总统计", "Action413", "商品库存汇总统计",
                                "KCHPdetailTJ", "frKCHPdetailTJ.frf", "库存配件查询汇总统计");
    stock.gridFormatKind = 3;
    // Per-column formats on top of grid-wide kind 3: the entered, out and sold columns as
    // quantities (kind 2), the sale price as money (kind 1).
    stock.columnFormats = {{QStringLiteral("f_enter"), 2},
                           {QStringLiteral("f_out"), 2},
                           {QStringLiteral("f_sale"), 2},
                           {QStringLiteral("f_saleprice"), 1}};
    stock.memoGuard = true;
    stock.footer = false;
    stock.filters = {textBox("商品编号：", "edtPJcode", "g.F_code", kContains),
                     textBox("商品名称：", "edtPJname", "g.F_Name", kContains),
                     codeCombo("商品类型：", "cbbPJtype", "pjtype", "g.F_type", kContains)};
    stock.build = StatQueries::stockTotals;
    members << stock;

    StatMember maintenance = identity("TfrmBYdetailTJ", "周期性保养查询统计列表", "Action414", "周期保养查询统计",
                                      "BYdetailTJ", "frBYdetailTJ.frf", "周期性保养查询统计列表");
    // The only member with a month picker instead of date ranges. Its print line is the month as
    // yyyy-MM, and it has no toolbar gating.
    maintenance.printLine = StatMember::PrintLine::Month;
    maintenance.memoGuard = true;
    maintenance.month = StatMonthPicker{QStringLiteral("周期保养月份："), QStringLiteral("dtpMonth")};
    maintenance.filters = {freeCombo("安装位置：", "cbbSetupPos", "c.F_setupPos", kStartsWith),
                           codeCombo("区    域：", "cbbArea", "area", "c.F_area", kStartsWith),
                           buyAddress("c.F_buyAddress"),
                           codeCombo("服务人员：", "cbbFWemp", "fwemp", "c.F_FWemp", kStartsWith),
                           codeCombo("派工人员：", "cbbPGemp", "pgemp", "c.F_PGemp", kStartsWith),
                           status("c.F_status"),
                           codeCombo("服务类别：", "cbbFWtype", "FWtype", "c.F_FWtype", kStartsWith)};
    maintenance.build = StatQueries::maintenanceDue;
    members << maintenance;

    return members;
}

} // namespace

namespace StatMembers {

const QList<StatMember>& all()
{
    // A function-local static is built once, on the first call, with initialisation that C++ makes
    // thread-safe; the references and pointers handed out point into it for the program's life.
    static const QList<StatMember> members = buildMembers();
    return members;
}

const StatMember* find(const QString& windowNameOrGridKey)
{
    // Surrounding spaces are dropped and the letter case is ignored. For example, " SPTOTALTJ "
    // matches the goods summary through its grid key. Members are tried in menu order and the
    // first match wins.
    const QString wanted = windowNameOrGridKey.trimmed();
    for (const StatMember& member : all()) {
        if (member.windowName.compare(wanted, Qt::CaseInsensitive) == 0 ||
            member.gridKey.compare(wanted, Qt::CaseInsensitive) == 0)
            return &member;
    }
    return nullptr;
}

const StatMember* byAction(const QString& action)
{
    // Unlike find(), the command is not trimmed; the letter case is still ignored, so "action405"
    // finds the goods summary.
    for (const StatMember& member : all()) {
        if (member.action.compare(action, Qt::CaseInsensitive) == 0)
            return &member;
    }
    return nullptr;
}

} // namespace StatMembers
