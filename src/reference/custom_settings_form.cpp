/*
 * Converts the in-memory login settings into the window's form, and the form into the text rows
 * stored in KeyValue.
 */
#include "reference/custom_settings_form.h"

#include "data/custom_settings.h"
#include "data/login_state.h"

#include <algorithm>

namespace {

// The login keeps formats, not counts: the count is what follows the decimal point.
int decimalsOf(const QString& format)
{
    const int point = int(format.indexOf(QLatin1Char('.')));
    // Example: "0.00" has its point at 1 and size 4, giving 2; a format without a point gives 0.
    return point < 0 ? 0 : int(format.size()) - point - 1;
}

} // namespace

CustomSettingsForm CustomSettingsForm::fromLogin(const LoginState& login)
{
    CustomSettingsForm form;
    for (int i = 0; i < CustomSettings::CaptionCount; ++i)
        form.names << login.customValues.value(i);
    form.priceDecimals = decimalsOf(login.priceFormat);
    form.quantityDecimals = decimalsOf(login.quantityFormat);
    form.moneyDecimals = decimalsOf(login.moneyFormat);
    form.reminderMonths = login.reminderMonths;
    form.imeName = login.imeName;
    return form;
}

QStringList CustomSettingsForm::rows() const
{
    QStringList rows;
    for (int i = 0; i < CustomSettings::CaptionCount; ++i)
        rows << names.value(i);
    // Out-of-range values are clamped, not refused: 9 decimals are stored as "8", and 0 months as
    // "1".
    for (int decimals : {priceDecimals, quantityDecimals, moneyDecimals})
        rows << QString::number(std::clamp(decimals, MinDecimals, MaxDecimals));
    rows << QString::number(std::clamp(reminderMonths, MinReminderMonths, MaxReminderMonths));
    return rows;
}
