#pragma once

#include "core/api/retried_write.h"
#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"

#include <QColor>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QLabel;
class QProgressBar;
class QStackedWidget;
class QVBoxLayout;

namespace oravela {

class FilterBarSearchField;

// What the list dialog shows: items, or tabs of items, each with its badge, details and actions.
// Before its first reply a searchable list shows only a spinner; when that reply failed, only its failure.
enum class DrilldownPhase { shown, firstLoad, firstLoadFailed };

struct DrilldownInputs
{
    QString iconName;
    QColor color;
    QString title;
    QString summary;
    JsonList items;
    JsonList tabs;
    QString route;
    QString emptyText = QStringLiteral("Nenhum item por aqui.");
    QString actionLabel = QStringLiteral("Abrir módulo");
    bool searchable = false;
    DrilldownPhase phase = DrilldownPhase::shown;
};

// Lists what stands behind a key figure or an alert, with the service's actions per row. Answers true when an
// action changed something, so the page reloads; service routes are trusted only when they are our own pages.
class DrilldownItemsDialog final : public AppDialog
{
    Q_OBJECT

public:
    static constexpr const char* dialogKey = "drilldownItems";

    DrilldownItemsDialog(QWidget* context, DrilldownInputs inputs);

    // True when an action changed data; nullopt otherwise.
    static QCoro::Task<std::optional<bool>> show(QWidget* context, DrilldownInputs inputs);

    // A reload of the items (the key-figure search): the list is replaced in place.
    void replace(DrilldownInputs inputs);
    void setLoading(bool loading);
    FilterBarSearchField* searchField() const { return m_search; }

    static int firstTabWithItems(const JsonList& tabs);

private:
    void rebuild();
    QWidget* buildList(const JsonList& items, QWidget* parent);
    static QWidget* buildSpinner(QWidget* parent);
    QWidget* buildTile(const QJsonObject& item, QWidget* parent);
    // The table of an item's details, hidden until its row is opened; none without detail lines.
    QWidget* buildDetails(const QJsonObject& item, QWidget* parent) const;
    QWidget* actionButton(const QJsonObject& action, QWidget* parent);
    void goTo(const QString& route);
    QCoro::Task<> runAction(QJsonObject action, QPointer<QAbstractButton> pressed);
    QCoro::Task<> changeStatus(QJsonObject action, QString status, QPointer<QWidget> chip);
    // A refused or lost change, told on the dialog; a lost one makes leaving read the list behind again.
    void tellChangeFailure(std::exception_ptr error, const QString& fallback);

    DrilldownInputs m_inputs;
    // A confirmation sent again after a lost answer keeps its key: the patient gets one message.
    RetriedWrite<QString> m_confirmations;
    std::shared_ptr<bool> m_answerLost = std::make_shared<bool>(false);
    QLabel* m_summary = nullptr;
    FilterBarSearchField* m_search = nullptr;
    QProgressBar* m_progress = nullptr;
    QWidget* m_listHost = nullptr;
    QVBoxLayout* m_listLayout = nullptr;
    QPushButton* m_routeButton = nullptr;
};

} // namespace oravela
