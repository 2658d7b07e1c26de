#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "features/clinical_notes/models/evolution_sheet.h"

#include <QSet>
#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace oravela {

class ConversationFilterChip;
class CountBadge;
class AppSegmentedBar;
class AppMultiChipSelect;
class BusySpinner;
class DataTable;
struct EvolutionSheetAction;

// A patient's whole history as one table: notes and, in the advanced mode, the other events of the record;
// searched and filtered on the loaded rows, exported as CSV or JSON, notes archived in place. A row's
// "Abrir", "Mostrar no histórico", "Editar" or "Excluir" closes the dialog with that action.
class EvolutionSheetDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("evolution_sheet");

    EvolutionSheetDialog(QWidget* context, QString patientId);

    const JsonList& rows() const { return m_rows; }
    JsonList shownRows() const;
    bool isLoading() const { return m_loading; }
    DataTable* table() const { return m_table; }
    void exportAs(const QString& extension);

private:
    QWidget* buildHeader();
    QWidget* buildFilters();
    QWidget* buildModeSwitch(QWidget* parent);
    QWidget* buildDateField(const QString& label, bool from);
    void setAdvanced(bool advanced);
    QWidget* buildBody();
    QCoro::Task<> load();
    QCoro::Task<> pickDate(bool from);
    QCoro::Task<> toggleArchive(QJsonObject row);
    void onAction(const QJsonObject& row, const QString& key);
    void clearFilters();
    void showAttachmentDots();
    void redraw();
    void refreshOptions();

    QString m_patientId;
    JsonList m_rows;
    bool m_loading = true;
    bool m_advanced = false;
    bool m_showArchived = false;
    QStringList m_sources;
    EvolutionSheetFilter m_filter;
    int m_generation = 0;
    // Notes whose archiving is on its way: a second press waits for the answer.
    QSet<QString> m_archiving;
    CountBadge* m_count = nullptr;
    AppSegmentedBar* m_mode = nullptr;
    AppMultiChipSelect* m_sourcePick = nullptr;
    QLineEdit* m_search = nullptr;
    QPushButton* m_fromButton = nullptr;
    QPushButton* m_toButton = nullptr;
    AppMultiChipSelect* m_authors = nullptr;
    AppMultiChipSelect* m_categories = nullptr;
    ConversationFilterChip* m_archived = nullptr;
    QPushButton* m_clear = nullptr;
    QStackedWidget* m_body = nullptr;
    BusySpinner* m_spinner = nullptr;
    QLabel* m_empty = nullptr;
    DataTable* m_table = nullptr;
};

} // namespace oravela
