#pragma once

#include <QString>

// Keeps the templates of a program home's Qr/ in step with the delivered set, so that a shop's
// designs live in its home and survive upgrades:
// - a delivered template the home lacks is copied in;
// - a home template that is still exactly what was last copied in is replaced by the delivered
//   one when that differs (the package was upgraded);
// - any other home template (edited in the designer, or of unknown origin) is kept.
// What was copied is recorded in a manifest of checksums in the home's Qr/, in the format of
// `sha256sum`, so that `sha256sum -c .delivered.sha256` in Qr/ lists the templates a shop changed.
namespace TemplateInstaller {

struct Result {
    int copied = 0;   // new in the home
    int upgraded = 0; // replaced by a newer delivered version
    int kept = 0;     // changed by the shop, left alone
    QString error;    // empty on success
    bool ok() const { return error.isEmpty(); }
};

// The manifest's file name inside the home's template folder.
QString manifestName();

// Brings `homeFolder` (the home's Qr/, created when missing) in step with `deliveredFolder`.
// Nothing happens when both are the same folder (the program run from its build folder).
Result install(const QString& deliveredFolder, const QString& homeFolder);

} // namespace TemplateInstaller
