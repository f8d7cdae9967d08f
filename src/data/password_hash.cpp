/*
 * Wraps libsodium's Argon2id string hashing. hash turns the trimmed password into a
 * self-describing stored string. verify checks a typed password against such a string, and matches
 * also treats a blank stored value as the empty password. hash and verify first make sure
 * sodium_init has succeeded, which happens once per process.
 */
#include "data/password_hash.h"

#include <QByteArray>

#include <sodium.h>

namespace {

bool ready()
{
    // The static local runs sodium_init once, on first use. If it fails, hash returns empty text
    // and verify returns false from then on.
    static const bool initialised = sodium_init() >= 0;
    return initialised;
}

// Made once with hash(""); hashing it again at every database creation would cost time for nothing.
const char kEmptyPasswordHash[] =
    "$argon2id$v=19$m=65536,t=2,p=1$sbqNjJIyIBnEeYDrT73tKw$1PBIFD/jd/7uZrNewRFTsvqVklB2Ux5ng8lrluZ0mHM";

} // namespace

namespace PasswordHash {

QString hash(const QString& password)
{
    if (!ready())
        return {};
    const QByteArray plain = password.trimmed().toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, plain.constData(), quint64(plain.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return {};
    return QString::fromLatin1(out);
}

bool verify(const QString& stored, const QString& typed)
{
    if (!ready())
        return false;
    const QByteArray hashed = stored.trimmed().toLatin1();
    // The stored string plus its terminating zero must fit in crypto_pwhash_STRBYTES; a longer
    // value is refused without calling libsodium.
    if (hashed.isEmpty() || hashed.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray plain = typed.trimmed().toUtf8();
    return crypto_pwhash_str_verify(hashed.constData(), plain.constData(), quint64(plain.size())) == 0;
}

bool matches(const QString& stored, const QString& typed)
{
    // A blank stored value opens only with a blank typed password; anything else goes through the
    // hash check.
    return stored.trimmed().isEmpty() ? typed.trimmed().isEmpty() : verify(stored, typed);
}

QString emptyPasswordHash()
{
    return QString::fromLatin1(kEmptyPasswordHash);
}

} // namespace PasswordHash
