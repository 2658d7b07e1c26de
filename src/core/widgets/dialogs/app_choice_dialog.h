#pragma once

#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/foundation/app_icons.h"

#include <QColor>
#include <QList>
#include <QVariant>
#include <qcoro/qcorotask.h>

#include <optional>

class QBoxLayout;
class QLabel;
class QScrollArea;

namespace oravela {

class AppChoiceCard;
class AppDialogTitle;

struct AppChoiceOption
{
    QVariant value;
    AppIconKind icon;
    QString label;
    QString description;
    // The icon and label in this colour instead of the accent and ink (the error colour for a path that
    // takes something away).
    std::optional<QColor> tone {};
};

// The list form of the choice dialog: the options as rows, one under the other, in a scrolling column of a
// dialog of the given width, with one text button that closes it without a choice.
struct AppChoiceListForm
{
    int width = 480;
    QString cancelLabel = QStringLiteral("Cancelar");
    // A text above the rows, scrolling with them.
    QString text {};
};

// A dialog that asks which of a few paths to take, as large cards: one row of equal cards when each
// can be at least 120 px wide, else a column. At most 448 px wide for two options, 600 for more.
class AppChoiceDialog : public AppDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is the chosen option's value.
    static inline const QString dialogKey = QStringLiteral("choice");

    AppChoiceDialog(
        QWidget* context, const QList<AppChoiceOption>& options, const QString& subtitle, const QString& title);
    AppChoiceDialog(QWidget* context, const QList<AppChoiceOption>& options, const QString& subtitle,
        const QString& title, const AppChoiceListForm& listForm);

    const QList<AppChoiceCard*>& cards() const { return m_cards; }
    bool cardsInOneRow() const { return m_inRow; }
    // One row when every card gets at least 120 px of `contentWidth`.
    static bool fitsInOneRow(int contentWidth, int optionCount);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrangeCards();
    void fitCardScroll();
    void addCards(const QList<AppChoiceOption>& options);

    QList<AppChoiceCard*> m_cards;
    QWidget* m_cardArea;
    AppDialogTitle* m_title = nullptr;
    QScrollArea* m_cardScroll = nullptr;
    QLabel* m_text = nullptr;
    bool m_inRow = false;
    bool m_arranged = false;
    bool m_listForm = false;
};

// Opens the choice dialog and answers the chosen option's value; nullopt when dismissed.
QCoro::Task<std::optional<QVariant>> showAppChoiceDialog(
    QWidget* context, QList<AppChoiceOption> options, QString subtitle, QString title);
// The same in its list form.
QCoro::Task<std::optional<QVariant>> showAppChoiceList(
    QWidget* context, QList<AppChoiceOption> options, QString title, AppChoiceListForm listForm = {});

} // namespace oravela
