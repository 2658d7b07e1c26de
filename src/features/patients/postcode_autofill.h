#pragma once

#include "features/patients/services/cep_lookup_result.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QLineEdit;

namespace oravela {

class LookupFill;

// The fields of an address block that a postcode fills.
struct PostcodeTargets
{
    QLineEdit* street = nullptr;
    QLineEdit* neighbourhood = nullptr;
    QLineEdit* city = nullptr;
    QLineEdit* state = nullptr;
};

// The postcode rule of every address block (patient form, clinic and profile addresses, self-registration):
// a CEP of eight digits looks the address up (typed, pasted, or on lookUp() for Enter), and the answer
// fills the targets by the lookups' rule (LookupFill: only fields empty or still holding an earlier answer)
// only while the CEP field still holds the digits it was asked for; an answer for a CEP the user has since
// changed is dropped, and so is its failure.
class PostcodeAutofill : public QObject
{
    Q_OBJECT

public:
    // The fields belong to the block that owns the autofill (its `parent`).
    PostcodeAutofill(QLineEdit* cep, PostcodeTargets targets, QObject* parent);

    // Looks the CEP shown now up; nothing unless it holds exactly eight digits.
    void lookUp();
    // Puts a stored CEP into the field without looking it up.
    void putStoredCep(const QString& text);
    bool isLookingUp() const { return m_running > 0; }
    // Where a postcode is looked up once as typed: the same eight digits typed again ask nothing more,
    // unless their lookup failed (then the next change tries again).
    void setOncePerPostcode(bool once) { m_oncePerPostcode = once; }

Q_SIGNALS:
    void lookingUpChanged(bool lookingUp);
    // The lookup's own message (not found, too slow, service error) for the CEP still shown.
    void lookupFailed(const QString& message);

private:
    void apply(const QString& digits, const CepLookupResult& answer);
    void finishOne();

    QPointer<QLineEdit> m_cep;
    PostcodeTargets m_targets;
    LookupFill* m_fill;
    int m_running = 0;
    bool m_quiet = false;
    bool m_oncePerPostcode = false;
    // The digits last looked up as typed, under the once-per-postcode rule.
    QString m_lastTyped;
};

} // namespace oravela
