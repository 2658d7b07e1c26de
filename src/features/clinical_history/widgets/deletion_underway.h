#pragma once

#include <QPointer>
#include <QString>

namespace oravela {

class MedicalRecordState;

// One deletion of an entry on the record page, from its question to the service's answer. `started()` is
// false when another deletion of the same key was already underway; the key is freed on every way out.
class DeletionUnderway
{
public:
    DeletionUnderway(MedicalRecordState* state, QString key);
    ~DeletionUnderway();
    DeletionUnderway(const DeletionUnderway&) = delete;
    DeletionUnderway& operator=(const DeletionUnderway&) = delete;

    bool started() const { return m_started; }

private:
    QPointer<MedicalRecordState> m_state;
    QString m_key;
    bool m_started = false;
};

} // namespace oravela
