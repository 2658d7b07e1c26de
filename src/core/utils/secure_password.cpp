/*
 * Draws each character independently, so repeats can occur and no character class is guaranteed.
 */
#include "core/utils/secure_password.h"

#include <QRandomGenerator>

namespace oravela {

QString generateSecurePassword()
{
    static constexpr char16_t alphabet[] = u"abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789!@#%";
    // Leaves out the literal's closing null; bounded() excludes its upper limit.
    constexpr quint32 size = std::size(alphabet) - 1;
    QString password;
    for (int i = 0; i < 12; ++i)
        password.append(QChar(alphabet[QRandomGenerator::system()->bounded(size)]));
    return password;
}

} // namespace oravela
