! Reference for the C++ number formatter: reads one case per line and writes what the Fortran runtime
! makes of it, between ">" and "<".
!   columns 1-4   descriptor: I, F, E, PE (1PE) for 8-byte values; F4, E4, PE4 for 4-byte values
!   columns 6-9   w;  11-14 d, or m for I (-1: Iw without m)
!   columns 16-31 the real value's 8-byte bit pattern in hex; 33-52 the integer value
program fortran_format_reference
  implicit none
  character(len=4) :: desc
  integer :: w, d, ios
  integer(8) :: bits, iv
  real(8) :: x8
  real(4) :: x4
  character(len=40) :: fmt
  do
    read (*, '(A4,1X,I4,1X,I4,1X,Z16,1X,I20)', iostat=ios) desc, w, d, bits, iv
    if (ios /= 0) exit
    x8 = transfer(bits, x8)
    x4 = real(x8, 4)
    select case (trim(desc))
    case ('I')
      if (d < 0) then
        write (fmt, '(A,I0,A)') '(">",I', w, ',"<")'
      else
        write (fmt, '(A,I0,A,I0,A)') '(">",I', w, '.', d, ',"<")'
      end if
      write (*, fmt) iv
    case ('F', 'F4')
      write (fmt, '(A,I0,A,I0,A)') '(">",F', w, '.', d, ',"<")'
    case ('E', 'E4')
      write (fmt, '(A,I0,A,I0,A)') '(">",E', w, '.', d, ',"<")'
    case ('PE', 'PE4')
      write (fmt, '(A,I0,A,I0,A)') '(">",1PE', w, '.', d, ',"<")'
    case default
      write (*, '(A)') '>bad descriptor<'
      cycle
    end select
    select case (trim(desc))
    case ('F', 'E', 'PE')
      write (*, fmt) x8
    case ('F4', 'E4', 'PE4')
      write (*, fmt) x4
    end select
  end do
end program fortran_format_reference
