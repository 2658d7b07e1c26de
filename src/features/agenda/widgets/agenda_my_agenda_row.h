#pragma once

#include <QWidget>

class QLabel;

namespace oravela {

class AppSelectAvatar;

// Shown to a user who may see only their own agenda, in place of the professional choice: wide, the row's
// label and a chip with the user's avatar and name; compact, one "Minha Agenda" chip. Both end with a hint
// on how to see colleagues' agendas. It informs only: nothing in it filters.
class AgendaMyAgendaRow final : public QWidget
{
    Q_OBJECT

public:
    explicit AgendaMyAgendaRow(QWidget* parent = nullptr);

    void setPerson(const QString& displayName, const QString& avatarUrl);
    void setCompact(bool compact);
    QString shownName() const;

private:
    QWidget* m_wideLabel = nullptr;
    QWidget* m_personChip = nullptr;
    QWidget* m_compactChip = nullptr;
    AppSelectAvatar* m_avatar = nullptr;
    QLabel* m_name = nullptr;
};

QString agendaMyAgendaHint();

} // namespace oravela
