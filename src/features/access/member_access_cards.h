#pragma once

// The member's access pieces another feature's member editor hosts: the permission tree, the access hours
// and computers card and the activities card.
#include "features/access/widgets/member_access_restriction_card.h"
#include "features/access/widgets/member_procedures_card.h"
#include "features/access/widgets/permission_tree_editor.h"
