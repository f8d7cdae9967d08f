#pragma once

#include "reference/company_info.h"

#include <QString>

#include <optional>

class DataModule;
class DataServices;

// Reads and writes the company row for the company window TFrmUserInfo ("公司信息"), and gives the
// company caption of the status bars that show one.
//
// The window: tab "主要资料" with 公司名称 to 电子邮箱, tab "其他资料" with 注册法人 and 公司简介; buttons
// "重填" (empties every box), "修改" (load() again), "保存" (save(); the window stays open) and "关闭".
// On show it fills the boxes from load(). A double-click on the web-site box opens
// CompanyLinks::webAddress() of its text, one on the e-mail box CompanyLinks::mailtoLink() (each only
// when not empty), with the desktop's browser or mail program. The window cannot be dragged by its
// title; Enter moves on except in the multi-line profile.
class CompanyInfoStore {
public:
    explicit CompanyInfoStore(DataModule& data);

    // The values of the company row (the first by F_ID); all empty when the table has no row.
    // Nothing after a failed read, which has shown DataServices::openFailureMessage().
    std::optional<CompanyInfo> load();
    // Writes every value trimmed into the company row, a row made when there is none, and says
    // savedMessage(). A failed write says saveFailedMessage() and changes nothing. True when saved.
    bool save(const CompanyInfo& info);

    // The fixed company caption of a status bar: the company name, or the program's name while the
    // shop has not given one, followed by two blanks. A failed read has shown its message.
    static QString statusCaption(DataServices& services);

    static QString savedMessage() { return QStringLiteral("当前更改成功！"); }
    static QString saveFailedMessage() { return QStringLiteral("保存失败，请检测数据库连接！"); }

private:
    DataModule& m_data;
};
