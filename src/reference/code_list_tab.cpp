/*
 * Builds the ordered table of the code list window's tabs once, each tab an object name with its
 * caption.
 */
#include "reference/code_list_tab.h"

const QList<CodeListTab>& CodeListTab::all()
{
    // Function-local static: the list is built on the first call and the same list is returned
    // afterwards.
    static const QList<CodeListTab> tabs = [] {
        const char* const table[][2] = {
            {"Tarea", " 区    域 "},     {"Tifsonghuo", " 是否送货 "}, {"Tfwemp", " 服务人员 "},
            {"Tfwtype", " 服务类别 "},   {"Tpgemp", " 派工人员 "},     {"Thfemp", " 回访人员 "},
            {"Txsemp", " 销售人员 "},    {"Thfitem", " 收费项目 "},    {"Tsetuppos", " 安装位置 "},
            {"Twxinfo", " 维护信息 "},   {"Tpjname", " 配件名称 "},    {"Twxtype", " 维修类别 "},
            {"Twxstatus", " 维修状态 "}, {"TFWtaidu", " 服务态度 "},   {"TPStype", " 派送类别 "},
            {"Tpinpai", " 商品品牌 "},   {"Tunit", " 计量单位 "},      {"TabSheet1", " 特殊字符 "},
        };
        QList<CodeListTab> list;
        for (const auto& row : table)
            list.append({QString::fromLatin1(row[0]), QString::fromUtf8(row[1])});
        return list;
    }();
    return tabs;
}
