#pragma once

#include "hopper/Economy/FloatingImageResourceAnimator.h"
#include "hopper/Processors/Seller.h"

#include <memory>

namespace Hopper::Processors::Sellers {

struct SellerFloatingImageDefinition : SellerDefinition {
    std::shared_ptr<Economy::FloatingImageResourceAnimator> FloatingImageResourceAnimator;
};

// A seller whose income flies as an icon from where the item landed into the
// HUD's money icon, and is paid when it arrives.
class SellerFloatingImage : public Seller {
public:
    std::shared_ptr<const SellerFloatingImageDefinition> _definition;

    void Sell(Items::Item* item) override;

protected:
    const SellerDefinition* Definition() const override { return _definition.get(); }
};

} // namespace Hopper::Processors::Sellers
