#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace oravela {

class AppChipSelect;
class AppIconButton;
class BusySpinner;
class DocumentsPanelState;
class ErrorState;

// The patient's documents of the panel's kind: "Documentos do paciente" with its tag filter and "Atualizar",
// and one row per document with its dates, authors, tags, state and menu. A row opens the print preview.
class PatientDocumentHistory : public QWidget
{
    Q_OBJECT

public:
    PatientDocumentHistory(DocumentsPanelState* state, QWidget* parent = nullptr);

    // The newest load is the one kept; a failure keeps the list on screen without a message, but a first load
    // that failed says so rather than reading as an empty history.
    QCoro::Task<> load();
    const LoadState<JsonList>& documents() const { return m_documents; }
    AppChipSelect* tagFilter() const { return m_tagFilter; }
    AppIconButton* refreshButton() const { return m_refresh; }
    const QList<QWidget*>& rows() const { return m_rows; }
    // The menu button of the row of `documentId`.
    QToolButton* menuOf(const QString& documentId) const;

Q_SIGNALS:
    // A row's menu chose `value` ("continue_draft", "repeat", …) for `document`.
    void actionChosen(const QString& value, const QJsonObject& document);

private:
    void rebuild();
    void showFailure();
    QWidget* buildRow(const QJsonObject& document);
    void refreshFilter();
    void showMenu(QToolButton* button, const QJsonObject& document);

    QPointer<DocumentsPanelState> m_state;
    LoadState<JsonList> m_documents;
    std::optional<QString> m_tagId;
    bool m_loading = false;
    AppChipSelect* m_tagFilter = nullptr;
    AppIconButton* m_refresh = nullptr;
    QWidget* m_listHost = nullptr;
    QVBoxLayout* m_list = nullptr;
    BusySpinner* m_spinner = nullptr;
    QLabel* m_empty = nullptr;
    ErrorState* m_failure = nullptr;
    QList<QWidget*> m_rows;
    QHash<QString, QToolButton*> m_menus;
};

} // namespace oravela
