/*
 * Turns the text of the web-site and e-mail boxes into links to open, or empty text when there is
 * nothing to open.
 */
#include "reference/company_links.h"

namespace CompanyLinks {

QString webAddress(const QString& text)
{
    const QString address = text.trimmed();
    if (address.isEmpty())
        return {};
    // A scheme typed by the user is kept: "https://" must not become "http://https://".
    if (address.contains(QLatin1String("http:"), Qt::CaseInsensitive) ||
        address.contains(QLatin1String("https:"), Qt::CaseInsensitive))
        return address;
    return QStringLiteral("http://") + address;
}

bool isEmailAddress(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') ||
                             (u >= u'0' && u <= u'9') || u == u'-' || u == u'.' || u == u'_' || u == u'@';
        if (!allowed)
            return false;
    }
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    if (at < 0 || text.contains(QLatin1String("..")))
        return false;
    const QString domain = text.mid(at + 1);
    if (at == 0 || domain.size() <= 3)
        return false;
    const qsizetype dot = domain.indexOf(QLatin1Char('.'));
    return dot >= 0 && dot + 1 < domain.size() - 2;
}

QString mailtoLink(const QString& text)
{
    const QString address = text.trimmed();
    // The text is trimmed before the test, so surrounding blanks do not fail it.
    return isEmailAddress(address) ? QStringLiteral("mailto:") + address + QStringLiteral("?subject")
                                   : QString();
}

} // namespace CompanyLinks
