/*
 * Matches the labels shown under a widget against Portuguese failure wording and returns the texts
 * found, each once, on one line and cut to 160 characters.
 */
#include "failure_texts.h"

#include <QAbstractButton>
#include <QLabel>
#include <QRegularExpression>
#include <QWidget>

namespace oravela::grabs {

QStringList failureTextsUnder(const QWidget* root)
{
    static const QRegularExpression failure(QStringLiteral("não foi possível|\\berro\\b|falhou|falha ao|sem conexão"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    QStringList found;
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (label->isVisibleTo(root) && label->isVisible() && failure.match(label->text()).hasMatch())
            found.append(label->text().simplified().left(160));
    }
    // Runs after the cut, so texts alike in their first 160 characters become one.
    found.removeDuplicates();
    return found;
}

} // namespace oravela::grabs
