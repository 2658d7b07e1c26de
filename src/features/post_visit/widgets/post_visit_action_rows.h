#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

namespace oravela {

// The buttons of the plan and contract cards: the primary button (optional) and the one that opens the
// document. Below 560 px with a primary button, one line with the open button as text.
class PostVisitCardActions : public QWidget
{
    Q_OBJECT

public:
    struct Primary
    {
        QString label;
        QString icon;
        bool enabled = true;
        std::function<void()> run;
    };
    // `openLabel` empty: no open button (the page it leads to is not in the program).
    PostVisitCardActions(
        std::optional<Primary> primary, QString openLabel, std::function<void()> onOpen, QWidget* parent);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Of the two rows only the one for the width shows: a hidden one takes no height.
    QWidget* m_wide = nullptr;
    QWidget* m_narrow = nullptr;
    bool m_narrowLayout = false;
};

// The buttons of a prescription card. Signed: only "Ver no Histórico". Unsigned, from 560 px: "Abrir e
// editar", "Assinar e enviar", "Excluir" and "Ver no Histórico"; narrower: "Assinar e enviar", "Editar" and
// "Mais ações". Edit, sign and delete wait while the panel is busy.
class PostVisitPrescriptionActions : public QWidget
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void()> edit;
        std::function<void()> signAndSend;
        std::function<void()> remove;
        // Empty: the prescription history is not in the program.
        std::function<void()> openHistory;
    };
    PostVisitPrescriptionActions(bool isSigned, bool busy, Actions actions, QWidget* parent);

    bool isNarrow() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* wideRow(bool busy);
    QWidget* narrowRow(bool busy);
    void elideNarrowSign();

    Actions m_actions;
    // Of the two rows only the one for the width shows: a hidden one takes no height.
    QWidget* m_wide = nullptr;
    QWidget* m_narrow = nullptr;
    QPushButton* m_narrowSign = nullptr;
};

inline constexpr int postVisitNarrowBelow = 560;

} // namespace oravela
