/*
 * Checks how custom field captions come from the shop's list of names:
 * CustomSettings::fieldCaption looks up one field, applyFieldCaptions renames grid columns, and a
 * blank or missing name gives an empty caption.
 */
#include "data/custom_settings.h"
#include "data/grid_column.h"

#include <gtest/gtest.h>

TEST(CustomSettings, CustomColumnsTakeTheNamesTheShopGaveThem)
{
    const QStringList rows = {"保修卡号", " ",        "字符项三", "",         "字符项五",   "面积",
                              "数值项二", "数值项三", "日期项一", "日期项二", " 延保到期 ", "2",
                              "2",        "2",        "1",        ""};
    const struct {
        const char* field;
        const char* caption;
    } cases[] = {{"F_ZF1", "保修卡号"}, {"f_zf2", ""},    {"F_ZF4", ""}, {"F_SZ1", "面积"},
                 {"F_RQ3", "延保到期"}, {"F_client", ""}, {"F_ZF12", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(CustomSettings::fieldCaption(rows, c.field), QString::fromUtf8(c.caption)) << c.field;
    EXPECT_EQ(CustomSettings::fieldCaption({}, "F_ZF1"), QString());

    QList<GridColumn> columns(3);
    columns[0].fieldName = "F_ZF1", columns[0].title = "字符项一";
    columns[1].fieldName = "F_ZF2", columns[1].title = "字符项二";
    columns[2].fieldName = "F_client", columns[2].title = "顾客姓名";
    // Only columns with a non-blank custom name are renamed; other titles stay.
    CustomSettings::applyFieldCaptions(rows, columns);
    EXPECT_EQ(columns[0].title, "保修卡号");
    EXPECT_EQ(columns[1].title, "字符项二"); // a blank name keeps the fixed title
    EXPECT_EQ(columns[2].title, "顾客姓名");
}
