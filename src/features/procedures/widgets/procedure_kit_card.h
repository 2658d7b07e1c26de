#pragma once

#include "core/json/json_read.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QBoxLayout;
class QVBoxLayout;

namespace oravela {

class AppIconButton;

class ProcedureKitCard;

// What a kit card keeps across the redraws of its composition: whether it is open and the components it
// read, so a card opened once is not asked again. A read begun by a card that a redraw replaced ends on
// the card that shows the line now.
struct ProcedureKitCardMemory
{
    bool expanded = false;
    bool loading = false;
    bool failed = false;
    std::optional<JsonList> components;
    QPointer<ProcedureKitCard> shownBy;
};

// A composition line whose stock item is a kit: its name, "KIT", the line's summary and controls, and,
// opened, what the kit is made of with the quantity one execution takes. The components are read the
// first time the card opens.
class ProcedureKitCard : public QWidget
{
    Q_OBJECT

public:
    using Loader = std::function<QCoro::Task<JsonList>()>;

    ProcedureKitCard(QString name, QString summary, double quantity, Loader loader, QWidget* actions,
        std::shared_ptr<ProcedureKitCardMemory> memory, QWidget* parent = nullptr);

    bool isExpanded() const { return m_memory->expanded; }
    bool isLoading() const { return m_memory->loading; }
    void toggle();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<> load();
    void showContent();
    void placeActions();

    double m_quantity;
    Loader m_loader;
    QWidget* m_actions;
    std::shared_ptr<ProcedureKitCardMemory> m_memory;
    bool m_wide = true;
    QWidget* m_header = nullptr;
    QBoxLayout* m_top = nullptr;
    QVBoxLayout* m_under = nullptr;
    AppIconButton* m_expand = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_contentColumn = nullptr;
};

} // namespace oravela
