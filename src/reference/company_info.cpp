/*
 * Copies the company data with each of its nine values trimmed, in member order.
 */
#include "reference/company_info.h"

CompanyInfo CompanyInfo::trimmed() const
{
    return {name.trimmed(),     address.trimmed(), manager.trimmed(), phone.trimmed(),  handPhone.trimmed(),
            homepage.trimmed(), email.trimmed(),   enroler.trimmed(), profile.trimmed()};
}
