/*
 * Declares the sharing tab, whose state is the form as edited, ahead of what is stored until a
 * save succeeds.
 */
#pragma once

#include "core/json/json_read.h"
#include "features/clinical_notes/widgets/record_settings_tab.h"

#include <QSet>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace oravela {

class AppSelectField;

// "Compartilhar": one patient's record made exclusive to a professional and shared with chosen colleagues.
class RecordSharingTab : public RecordSettingsTab
{
    Q_OBJECT

public:
    explicit RecordSharingTab(QString patientId, QWidget* parent = nullptr);

    // Both getters give the current choice, saved or not.
    std::optional<qint64> exclusiveTo() const { return m_exclusive; }
    const QSet<qint64>& sharedWith() const { return m_shared; }

protected:
    QCoro::Task<> fetch() override;
    QCoro::Task<> send() override;
    QString savedNotice() const override;
    QString refusalText() const override;

private:
    void chooseExclusive(const QVariant& value);
    void showChoices();

    QString m_patientId;
    JsonList m_members;
    // Empty means the whole team may see the record.
    std::optional<qint64> m_exclusive;
    // User ids; chooseExclusive keeps the exclusive person out and empties it when there is none.
    QSet<qint64> m_shared;
    AppSelectField* m_exclusiveField;
    QLabel* m_shareTitle;
    QWidget* m_chips;
};

} // namespace oravela
