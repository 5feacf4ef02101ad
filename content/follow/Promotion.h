// The picture of the catalogue's promotion entry, "ui/ad_game1.png": jigsaw pieces on a card,
// advertising another game of ours. The picture list shows it in the entry's group frame.
#pragma once

namespace content {
class Pack;
}

namespace content::follow {

void writePromotionImage(Pack& pack);

}  // namespace content::follow
