#pragma once

#include <QWidget>

namespace oravela {

// The page of an address that matches no route: "404", "Página não encontrada" and a way home.
class NotFoundScreen : public QWidget
{
    Q_OBJECT

public:
    explicit NotFoundScreen(QWidget* parent = nullptr);
};

} // namespace oravela
