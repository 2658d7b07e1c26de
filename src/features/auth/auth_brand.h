#pragma once

#include <QString>

class QPushButton;
class QWidget;

namespace oravela {

// The brand pieces of the sign-in pages, for other public pages that sign someone in.
// The round product logo at `size`.
QWidget* makeBrandLogo(int size, QWidget* parent);
// The product's round mark ("assets/brand/logo-circle.png") in a `size` box, labelled with the product.
QWidget* makeBrandMark(int size, QWidget* parent);
// "Continuar com Google", with the G mark; `setGoogleSignInBusy` swaps it for a spinner and disables it.
QPushButton* makeGoogleSignInButton(QWidget* parent);
void setGoogleSignInBusy(QPushButton* button, bool busy);

} // namespace oravela
