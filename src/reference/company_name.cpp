/*
 * Reads the first sysInfo row's trimmed name, with a fixed fallback when it is blank.
 */
#include "reference/company_name.h"

#include "data/data_services.h"

QString CompanyName::read(DataServices& services)
{
    const QString name = services.lookupText(QStringLiteral("SELECT F_Code FROM sysInfo ORDER BY F_ID")).trimmed();
    return name.isEmpty() ? QStringLiteral("Corvalin") : name;
}
