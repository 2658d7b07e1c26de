#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QLineEdit;

namespace oravela {

// What the lookups of a form (postcode, CNPJ, CPF, an e-mail already known) put into its fields. A field takes
// an answer only while it is empty or still holds what a lookup put there, so an answer that arrives after the
// user typed never overwrites the typing or joins it. A field under the cursor takes the answer selected: the
// next key replaces it rather than being added to it.
class LookupFill : public QObject
{
    Q_OBJECT

public:
    explicit LookupFill(QObject* parent);

    // Puts `value` into `edit` (through its mask, when it has one) when the rule lets it. An empty value
    // empties only a field still holding an earlier answer (a newer answer knows nothing of it). Answers
    // whether the field now shows the value.
    bool put(QLineEdit* edit, const QString& value);
    // Whether `edit` is empty or still shows what this fill put there.
    bool mayFill(const QLineEdit* edit) const;

private:
    // What each field showed once filled.
    QHash<const QLineEdit*, QString> m_filled;
};

} // namespace oravela
