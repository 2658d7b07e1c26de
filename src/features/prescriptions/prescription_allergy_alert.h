#pragma once

#include "core/json/json_read.h"
#include "core/time/debouncer.h"

#include <QFrame>
#include <QPointer>

#include <functional>

class QLabel;
class QPushButton;

namespace oravela {

class Notifier;

// The warning under a prescription being written: 700 ms after the last edit the prescription's text is
// checked against the patient's recorded allergies, and the matches are named. A check that failed says
// so, with "Tentar de novo", and is made again on the next edit: it never reads as "no allergy".
class PrescriptionAllergyAlert : public QFrame
{
    Q_OBJECT

public:
    using TextSource = std::function<QString()>;

    // `edits` tells that the prescription may have changed (the composer's edit counter).
    PrescriptionAllergyAlert(
        QString patientId, Notifier* edits, TextSource prescriptionText, QWidget* parent = nullptr);

    // Listens to another source of edits instead, and checks again.
    void setEdits(Notifier* edits);
    // Checks once the edits pause (also what the owner calls when it redraws).
    void schedule();

    const JsonList& hits() const { return m_hits; }
    // Whether it has something to say (matches, or a failed check); hidden otherwise.
    bool hasWarning() const { return m_failed || !m_hits.isEmpty(); }
    bool checkFailed() const { return m_failed; }
    QLabel* message() const { return m_message; }
    QPushButton* retryButton() const { return m_retry; }

Q_SIGNALS:
    // hasWarning() changed: an owner that frames the alert hides its frame with it, so it takes no space.
    void warningChanged();

private:
    void check(bool force);
    void redraw();

    QString m_patientId;
    QPointer<Notifier> m_edits;
    QMetaObject::Connection m_editsConnection;
    TextSource m_text;
    Debouncer m_pause;
    QString m_lastText;
    JsonList m_hits;
    bool m_failed = false;
    QLabel* m_title;
    QLabel* m_message;
    QPushButton* m_retry;
};

} // namespace oravela
