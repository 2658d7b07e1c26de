#pragma once

#include "features/agenda/widgets/agenda_filter_chip_row.h"

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;

namespace oravela {

class AgendaPageState;
class AppChipSelect;
class AgendaMyAgendaRow;

// The page's filter rows: the status choice, then a chip row of professionals and one of rooms (left out
// while the day is split, where each pane has its own, and while a search shows). Draws from the page's
// state and changes its filters. Folded (short windows), the three share one row.
class AgendaPageFilters final : public QWidget
{
    Q_OBJECT

public:
    AgendaPageFilters(AgendaPageState& state, QWidget* parent);

    void redraw();
    void setFolded(bool folded);
    // Narrower windows choose the professional and the room from compact selects instead of chip rows.
    void setNarrow(bool narrow);
    // Under the compact selects, the toolbar's split and packages switches on narrower windows.
    QWidget* switchesSlot() const { return m_switches; }

private:
    void buildCompactSelects();
    void redrawCompactSelects(bool rowsShown, bool viewAll);
    // "Gerenciar salas": the rooms settings as a dialog, then the page's catalogues again.
    void manageRooms();

    AgendaPageState& m_state;
    AppChipSelect* m_status = nullptr;
    AgendaFilterChipRow* m_professionals = nullptr;
    AgendaFilterChipRow* m_rooms = nullptr;
    // Instead of the professional chips for a user who may see only their own agenda.
    AgendaMyAgendaRow* m_myAgenda = nullptr;
    QWidget* m_compactRow = nullptr;
    AppChipSelect* m_professionalSelect = nullptr;
    QLabel* m_noProfessionals = nullptr;
    AppChipSelect* m_roomSelect = nullptr;
    QWidget* m_switches = nullptr;
    bool m_narrow = false;
};

// What the banner's button does: with only a professional chosen, show everyone's; else clear every filter.
enum class AgendaFilterBannerAction { showEveryone, clearFilters };
AgendaFilterBannerAction agendaFilterBannerAction(const AgendaPageState& state);
// "agenda.view_all", or an owner or administrator without a permission list.
bool agendaUserSeesEveryAgenda();
// The signed-in user's name, trimmed; empty without one.
QString agendaOwnUserName();

// The chips of the professionals and rooms the page offers, each in its colour.
QList<AgendaChipOption> agendaProfessionalChips(const AgendaPageState& state);
QList<AgendaChipOption> agendaRoomChips(const AgendaPageState& state);
// Professionals are shown by their display names.
AgendaFilterChipRow::LabelFor agendaProfessionalLabel(const AgendaPageState& state);
// The banner's text when the filters hide every appointment of the period; empty otherwise.
QString agendaFilterBannerText(const AgendaPageState& state);

} // namespace oravela
