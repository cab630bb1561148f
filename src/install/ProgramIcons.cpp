#include "install/ProgramIcons.h"

std::string_view PlotanzaIconSvg()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48\" height=\"48\" viewBox=\"0 0 16 16\">\n"
           "  <rect x=\"0.5\" y=\"0.5\" width=\"15\" height=\"15\" rx=\"2\" fill=\"#ffffff\" stroke=\"#282828\"/>\n"
           "  <path d=\"M3 13V3M3 13H13.5\" fill=\"none\" stroke=\"#282828\"/>\n"
           "  <path d=\"M4 12C7.2 1 9.3 13 13.5 5\" fill=\"none\" stroke=\"#1e5ac8\" stroke-width=\"1.4\"/>\n"
           "  <g fill=\"#c82828\"><circle cx=\"5\" cy=\"9\" r=\"1.1\"/><circle cx=\"8\" cy=\"6.5\" r=\"1.1\"/>"
           "<circle cx=\"11\" cy=\"7.5\" r=\"1.1\"/></g>\n"
           "</svg>\n";
}

std::string_view GlyphoraIconSvg()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48\" height=\"48\" viewBox=\"0 0 16 16\">\n"
           "  <rect x=\"0.5\" y=\"0.5\" width=\"15\" height=\"15\" rx=\"2\" fill=\"#ffffff\" stroke=\"#282828\"/>\n"
           "  <path d=\"M2.5 12.5L6 3.5L9.5 12.5M3.8 9.3H8.2\" fill=\"none\" stroke=\"#282828\" stroke-width=\"1.4\"/>\n"
           "  <path d=\"M10.5 10.6C10.8 9.4 13.3 9.4 13.3 10.7C13.3 11.8 10.6 12.9 10.4 14H13.6\" fill=\"none\" "
           "stroke=\"#1e5ac8\" stroke-width=\"1.1\"/>\n"
           "</svg>\n";
}
