#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "features/prescriptions/models/prescription_filters.h"
#include "features/prescriptions/models/prescription_menu.h"
#include "features/prescriptions/models/prescription_record.h"

#include <QJsonObject>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace oravela {

class AppBadge;
class AppChipSelect;
class FilterBarSearchField;
class PrescriptionDocumentActions;
class PrescriptionRecordActions;
class PrescriptionRow;
struct DocumentKindContext;

// "Repetir no editor": a prescription the enclosing composer should copy.
struct RepeatPrescriptionNotification
{
    QJsonObject prescription;
};

struct PrescriptionsPanelInputs
{
    QString patientId;
    // The actions on each prescription; without it a row only copies its text.
    bool canManage = false;
    // The patient's full name, for previews and PDF file names.
    std::optional<QString> patientName;
    bool canDelete = false;
    // Given by a host with a composer (the documents panel); without it "Repetir no editor" is not offered.
    std::function<void(const RepeatPrescriptionNotification&)> onRepeat;
};

// One patient's prescriptions: search and filters by type, signature and tag, one row each with its
// badges, dates and authors, and the actions on it (preview, copy, PDF, sending, signing, signature
// requests, the patient's and the pharmacy's links, dispensations, Memed, repeating, deletion). It writes
// no prescription itself; a late answer of an older load never replaces a newer one.
class PatientPrescriptionsPanel : public QWidget
{
    Q_OBJECT

public:
    explicit PatientPrescriptionsPanel(PrescriptionsPanelInputs inputs, QWidget* parent = nullptr);
    ~PatientPrescriptionsPanel() override;

    void load();
    bool isLoading() const { return m_state.isLoading(); }
    // As last loaded, in the service's order.
    const JsonList& prescriptions() const;
    JsonList shownPrescriptions() const;
    QList<PrescriptionRow*> rows() const;
    QList<PrescriptionMenuEntry> menuEntriesFor(const QJsonObject& prescription) const;
    // Runs a menu entry's action on the prescription, as choosing it does.
    void runAction(const QString& value, const QJsonObject& prescription);

    FilterBarSearchField* searchField() const { return m_search; }
    AppChipSelect* typeFilter() const { return m_type; }
    AppChipSelect* signatureFilter() const { return m_signature; }
    AppChipSelect* tagFilter() const { return m_tag; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildHeader(QVBoxLayout* column);
    void buildFilters(QVBoxLayout* column);
    void loaded(std::exception_ptr error);
    QCoro::Task<> loadConfigs(quint64 generation);
    QCoro::Task<> loadMemedAvailability();
    void redraw();
    void addRow(const QJsonObject& prescription);
    void open(const QJsonObject& prescription);
    void showMenu(const QJsonObject& prescription, QAbstractButton* anchor);
    void copyPrescription(const QJsonObject& prescription);
    static QCoro::Task<> manageTags(QPointer<PatientPrescriptionsPanel> self);
    bool isCompact() const;

    PrescriptionsPanelInputs m_inputs;
    LoadState<JsonList> m_state;
    // The words of the last failed load, shown in place of a list never loaded.
    QString m_failure;
    PrescriptionFilter m_filter;
    std::optional<QJsonObject> m_birdId;
    std::optional<QJsonObject> m_vidaas;
    quint64 m_configGeneration = 0;
    std::optional<bool> m_memedAvailable;
    bool m_compact = false;
    PrescriptionDocumentActions* m_documents;
    PrescriptionRecordActions* m_records;
    QStackedWidget* m_pages = nullptr;
    AppBadge* m_count = nullptr;
    QWidget* m_countHost = nullptr;
    FilterBarSearchField* m_search = nullptr;
    AppChipSelect* m_type = nullptr;
    AppChipSelect* m_signature = nullptr;
    AppChipSelect* m_tag = nullptr;
    QVBoxLayout* m_list = nullptr;
    QWidget* m_listPage = nullptr;
};

// The panel for the record's "Prescrição" documents tab: its patient and the rights of that tab; `onRepeat`
// hands "Repetir no editor" to the composer around it.
QWidget* createPrescriptionsPanel(const DocumentKindContext& context, QWidget* parent,
    std::function<void(const RepeatPrescriptionNotification&)> onRepeat = {});

} // namespace oravela
