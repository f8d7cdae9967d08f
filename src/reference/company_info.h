#pragma once

#include <QString>

// The shop's own data: the one row of sysInfo, as the company window TFrmUserInfo ("公司信息")
// shows it. F_BakPath, in the same row, belongs to the backup and is never touched here.
struct CompanyInfo {
    QString name;      // F_Code "公司名称："
    QString address;   // F_Name "联系地址："
    QString manager;   // F_Manager "负责人："
    QString phone;     // F_Phone "联系电话："
    QString handPhone; // F_HandPhone "手机："
    QString homepage;  // F_Homepage "主页："
    QString email;     // F_Email "电子邮箱："
    QString enroler;   // F_Enroler "注册法人：" (tab "其他资料")
    QString profile;   // F_Mem "公司简介：" (tab "其他资料", multi-line)

    // Every value trimmed, as the save stores them.
    CompanyInfo trimmed() const;

    bool operator==(const CompanyInfo&) const = default;
};
