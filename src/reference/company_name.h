#pragma once

#include <QString>

class DataServices;

// The shop's own name (sysInfo.F_Code, "公司名称"), as windows show it in their status bars.
namespace CompanyName {

// The trimmed name; the product name when none is stored or it cannot be read.
QString read(DataServices& services);

} // namespace CompanyName
