// The article list and the gallery list in their shaded box.
#pragma once

void run_article_list();
void run_gallery_list();
