#pragma once

#include <QJsonObject>
#include <QWidget>

#include <memory>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace oravela {

class EmptyState;
class ErrorState;

class AppBadge;
class AppIconButton;
class BoardView;
class InboxCardPainter;
class InboxState;

// The inbox as a board: a column per stage, a card per conversation of the current list (filters and
// search included). Dropping a card or choosing in its menu goes to the state's card writes; opening one
// and editing its notes go to the page.
class InboxBoardPage : public QWidget
{
    Q_OBJECT

public:
    explicit InboxBoardPage(InboxState& state, QWidget* parent = nullptr);

    BoardView* board() const { return m_board; }
    AppBadge* countBadge() const { return m_count; }
    AppIconButton* stagesButton() const { return m_stagesButton; }
    // Where the page's filter bar sits while the board is shown.
    QVBoxLayout* filtersSlot() const { return m_filtersSlot; }
    // Runs a card's action as its menu does ("open", "notes", "priority:<key>", "stage:<id>").
    void runCardAction(const QJsonObject& card, const QString& part);

Q_SIGNALS:
    void openRequested(const QJsonObject& conversation);
    void notesRequested(const QJsonObject& conversation);
    void stagesRequested();
    void signatureRequested();
    void instagramRequested();

private:
    QWidget* buildHeader();
    void redraw();
    void redrawBoard();
    void showEmpty(const QString& title, const QString& message);
    void openCardMenu(const QJsonObject& card);

    InboxState& m_state;
    AppBadge* m_count = nullptr;
    AppIconButton* m_refresh = nullptr;
    AppIconButton* m_stagesButton = nullptr;
    QVBoxLayout* m_filtersSlot = nullptr;
    QStackedWidget* m_body = nullptr;
    ErrorState* m_error = nullptr;
    // Holds the empty state of the moment (the kit's empty state is made with its texts).
    QVBoxLayout* m_emptySlot = nullptr;
    EmptyState* m_empty = nullptr;
    std::shared_ptr<InboxCardPainter> m_painter;
    BoardView* m_board = nullptr;
};

} // namespace oravela
