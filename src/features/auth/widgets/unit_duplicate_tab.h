/*
 * Declares the tab through which a clinic copies topics and manages its links. The owner passes
 * settings in, follows the signals and can ask isSaving() at any time. Choices live in the
 * members, and the controls are updated from them.
 */
#pragma once

#include "features/auth/models/unit_setup_write.h"
#include "features/auth/unit_setup_settings.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace oravela {

class AppSelectField;
class AppSwitch;
class BusyPushButton;
class UnitSetupRow;

// The unit setup dialog's first tab: copy set-up topics once from another unit, and switch the links that
// make units share patients and stock.
class UnitDuplicateTab : public QWidget
{
    Q_OBJECT

public:
    UnitDuplicateTab(const UnitSetupSettings& settings, const QString& sourceUnitId, QWidget* parent);

    void setSourceUnit(const QString& unitId);
    bool isSaving() const;
    const QStringList& selectedTopics() const { return m_selected; }

Q_SIGNALS:
    void sourceUnitChanged(const QString& unitId);
    // Also emitted after a failure whose outcome is unknown, so it means that stored units may
    // have changed.
    void saved();
    void savingChanged();
    // A duplication succeeded: the dialog closes.
    void duplicated();

private:
    void build();
    void addTopicRow(const QJsonObject& topic);
    void addCopiedRow(const QJsonObject& topic, const QJsonObject& record);
    void addPatientsLinkRow(const QString& label);
    void addStockLinkRow();
    void addDuplicateButton();
    void toggleTopic(const QString& key, bool on);
    void duplicate();
    void setLink(bool stock, bool value);
    void refresh();
    QString patientsLinkText() const;
    QString stockLinkText() const;

    UnitSetupSettings m_settings;
    QString m_sourceUnitId;
    QStringList m_selected;
    // Keys that have a copy switch; m_selected is drawn from these.
    QStringList m_duplicable;
    bool m_duplicating = false;
    bool m_sharesPatients = true;
    bool m_sharesStock = false;
    bool m_savingPatients = false;
    bool m_savingStock = false;
    AppSelectField* m_source = nullptr;
    BusyPushButton* m_duplicateButton = nullptr;
    // Null unless build() met a matching topic, so test before use.
    QPointer<UnitSetupRow> m_patientsRow;
    QPointer<UnitSetupRow> m_stockRow;
    // Holds topic and link switches by key; the widgets belong to their rows.
    QHash<QString, AppSwitch*> m_switches;
    UnitSetupWrite m_duplicateWrite;
};

} // namespace oravela
